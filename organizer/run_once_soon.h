// Running a step from the event loop once, however often it is asked for meanwhile.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/application.h"

// How long a step that found the database busy waits before it looks again.
inline constexpr int kBusyRetryMs = 20;

// Runs step after delayMs from the event loop, guarded as every handler is, once however
// often it is asked meanwhile (queued is set while it waits). The step does not run once
// context is gone.
inline void RunOnceSoon(QObject& context, bool& queued, int delayMs, std::function<void()> step) {
    if (queued) return;
    queued = true;
    QTimer::singleShot(delayMs, &context, [&queued, step = std::move(step)] {
        queued = false;
        platform::Guard(step);
    });
}
