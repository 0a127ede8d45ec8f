/*
 * Remembers the last control focused in the window, and answers with it while the menu bar is the
 * focus widget.
 */
#include "organizer/active_control_tracker.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

ActiveControlTracker::ActiveControlTracker(QWidget& window) : QObject(&window), window_(window) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == &window_ && qobject_cast<QMenuBar*>(now) == nullptr)
            lastControl_ = now;
    });
}

QWidget* ActiveControlTracker::Control() const {
    QWidget* control = window_.focusWidget();
    // The QPointer turns null once that control is destroyed, so callers must accept null.
    if (qobject_cast<QMenuBar*>(control) != nullptr) return lastControl_.data();
    return control;
}
