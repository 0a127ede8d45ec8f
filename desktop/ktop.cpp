#include "desktop/ktop.h"

#include <QWidget>
#include <QWindow>

#include "desktop/x11_window_requests.h"

namespace desktop {

TKTop::TKTop(QObject* owner) : owner_(owner) {
    SetKTop(true);
}

TKTop::~TKTop() {
    kTop_ = false;
    if (QWidget* form = Form()) Apply(*form, false, /*makeWindow=*/false);
}

QWidget* TKTop::Form() const {
    auto* widget = qobject_cast<QWidget*>(owner_.data());
    return widget != nullptr && widget->isWindow() ? widget : nullptr;
}

void TKTop::SetKTop(bool on) {
    kTop_ = on;
    if (QWidget* form = Form()) Apply(*form, on, /*makeWindow=*/true);
}

void TKTop::Apply(QWidget& form, bool on, bool makeWindow) {
    Qt::WindowFlags flags = form.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow* window = form.windowHandle();
    bool created = window != nullptr && form.testAttribute(Qt::WA_WState_Created);

    if (form.isVisible() && created && RequestStaysAbove(*window, on)) {
        // The window manager does the change; the widget only learns the flag, so that a
        // later show maps the window with the right state. setWindowFlag would unmap the
        // window and let it be placed anew.
        form.overrideWindowFlags(flags);
        if (window->flags() != flags) window->setFlags(flags);
        return;
    }
    if (!makeWindow) {
        // The owner is going away, and its window with it: only the flag is noted.
        form.overrideWindowFlags(flags);
        return;
    }
    if (!form.isVisible()) {
        // A hidden window maps with the flag's state when it is shown.
        form.setWindowFlags(flags);
        form.winId();
        return;
    }
    // No window manager to ask: change the flag, then give the window back its place, size
    // and state, which the change loses.
    QRect geometry = form.geometry();
    Qt::WindowStates state = form.windowState();
    form.setWindowFlags(flags);
    form.setGeometry(geometry);
    form.setWindowState(state);
    form.show();
}

}  // namespace desktop
