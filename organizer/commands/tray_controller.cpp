#include "organizer/commands/tray_controller.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "desktop/window_front.h"
#include "organizer/commands/clipboard_text.h"
#include "platform/application.h"

TrayController::TrayController(QWidget& mainWindow, const QIcon& icon) : mainWindow_(mainWindow) {
    popup_ = new QMenu(&mainWindow);
    popup_->setObjectName("TrayPopup");

    icon_ = new QSystemTrayIcon(icon, &mainWindow);
    icon_->setObjectName("TrayIcon");
    // A left click opens the menu only once it is clear that no second click follows: a menu
    // open at the second click would take that click for itself and close again, so a double
    // click could never restore the window.
    pendingClick_ = new QTimer(&mainWindow);
    pendingClick_->setSingleShot(true);
    QObject::connect(pendingClick_, &QTimer::timeout, &mainWindow,
                     [this] { platform::Guard([this] { IconClick(); }); });
    QObject::connect(icon_, &QSystemTrayIcon::activated, &mainWindow,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick) {
                             pendingClick_->stop();
                             platform::Guard([this] { IconDblClick(); });
                         } else if (reason == QSystemTrayIcon::Trigger) {
                             pendingClick_->start(QApplication::doubleClickInterval());
                         } else if (reason == QSystemTrayIcon::Context) {
                             platform::Guard([this] { IconClick(); });
                         }
                     });
    icon_->show();
}

void TrayController::SendToTray() {
    // Hidden only where a tray icon can bring the windows back; elsewhere the task bar does.
    const bool toTray = QSystemTrayIcon::isSystemTrayAvailable() && icon_->isVisible();
    sent_.clear();
    if (QWidget* companion = companion_;
        companion != nullptr && companion->isVisible() && !companion->isMinimized()) {
        sent_.emplace_back(companion);
        if (toTray) {
            companion->hide();
        } else {
            companion->showMinimized();
        }
    }
    if (toTray) {
        mainWindow_.hide();
    } else {
        mainWindow_.showMinimized();
    }
}

void TrayController::IconClick() {
    for (QAction* item : popup_->actions()) {
        if (item->objectName() == kPasteNewDocumentItem) item->setEnabled(ClipboardHoldsText());
    }
    popup_->popup(QCursor::pos());
}

void TrayController::IconDblClick() {
    // Restore from the menu, or a double click while the menu is open.
    popup_->hide();
    // Only what went to the tray comes back: a window the user had closed stays closed.
    for (const QPointer<QWidget>& companion : sent_) {
        if (companion.isNull()) continue;
        if (companion->isMinimized()) {
            companion->setWindowState(companion->windowState() & ~Qt::WindowMinimized);
        }
        companion->show();
    }
    sent_.clear();
    desktop::BringToFront(&mainWindow_);
}
