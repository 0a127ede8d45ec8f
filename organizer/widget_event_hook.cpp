#include "organizer/widget_event_hook.h"

#include "platform/application.h"

WidgetEventHook::WidgetEventHook(QObject* watched, Handler handler)
    : QObject(watched), handler_(std::move(handler)) {}

void WidgetEventHook::Install(QObject* watched, Handler handler) {
    watched->installEventFilter(new WidgetEventHook(watched, std::move(handler)));
}

bool WidgetEventHook::eventFilter(QObject* /*watched*/, QEvent* event) {
    bool handled = false;
    // Exceptions never unwind through Qt: a failing handler shows its error box and the
    // event counts as dealt with.
    if (!platform::Guard([&] { handled = handler_(event); })) handled = true;
    return handled;
}
