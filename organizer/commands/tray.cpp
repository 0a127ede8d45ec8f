// The tray icon of the main window: its menu, minimising the window into the tray and bringing
// it back.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QSystemTrayIcon>

#include "desktop/window_front.h"
#include "organizer/main_form.h"
#include "platform/application.h"
#include "platform/bitmaps.h"

void TForm1::CreateTrayIcon() {
    TrayIcon = new QSystemTrayIcon(platform::ApplicationIcon(), this);
    TrayIcon->setObjectName("TrayIcon");
    // Both buttons run the click handler, which sets the menu up before showing it.
    connect(
        TrayIcon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick) {
                platform::Guard([this] { TrayIconDblClick(); });
            } else if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) {
                platform::Guard([this] { TrayIconClick(); });
            }
        });
    TrayIcon->show();
}

void TForm1::SendToTrayClick() {
    // Hidden only where a tray icon can bring the window back; elsewhere the task bar does.
    if (QSystemTrayIcon::isSystemTrayAvailable() && TrayIcon->isVisible()) {
        hide();
    } else {
        showMinimized();
    }
}

void TForm1::TrayIconClick() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool text = data != nullptr && data->hasText() && !data->text().isEmpty();
    commands_.Action(*this, "PasteNewDocumentPop").setEnabled(text);
    TrayPopup->popup(QCursor::pos());
}

void TForm1::TrayIconDblClick() {
    // The first click of a double click has opened the menu.
    TrayPopup->hide();
    desktop::BringToFront(this);
}
