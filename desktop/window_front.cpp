#include "desktop/window_front.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "desktop/x11_window_requests.h"

namespace desktop {
namespace {

QWidget* Target(QWidget* mainWindow) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (mainWindow != nullptr) return mainWindow->window();
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) return widget;
    }
    return nullptr;
}

}  // namespace

void BringToFront(QWidget* mainWindow) {
    QWidget* window = Target(mainWindow);
    if (window == nullptr) return;
    if (window->isMinimized()) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    if (!window->isVisible()) window->show();
    window->raise();
    window->activateWindow();
    // Qt's own activation request says it comes from the application, which window managers
    // with focus-stealing prevention may refuse; the user did ask for this window.
    if (QWindow* handle = window->windowHandle()) RequestActivation(*handle);
}

}  // namespace desktop
