// The tray icon of the main window: its menu, minimising the program's windows into the tray
// and bringing back what went there.
#pragma once

#include <QPointer>
#include <vector>

class QAction;
class QIcon;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

class TrayController {
  public:
    // The object name of the menu's item that makes a document from the clipboard.
    static constexpr const char* kPasteNewDocumentItem = "PasteNewDocumentPop";

    // The icon and its menu belong to mainWindow; the window's commands and the link list place
    // their items in the menu.
    TrayController(QWidget& mainWindow, const QIcon& icon);

    // The program's other window that goes to the tray with the main window when shown; none
    // for no such window.
    void SetCompanion(QWidget* companion) { companion_ = companion; }

    QMenu& Popup() { return *popup_; }
    QSystemTrayIcon& Icon() { return *icon_; }

    // Minimize To Tray: the main window and every shown companion go; where no tray can bring
    // them back, they are minimised instead.
    void SendToTray();
    // A click on the icon: its menu, with "Paste New Document..." only when there is text.
    void IconClick();
    // A double click and Restore: the windows that went to the tray come back, the main
    // window in front.
    void IconDblClick();

  private:
    QWidget& mainWindow_;
    QPointer<QWidget> companion_;
    QMenu* popup_ = nullptr;
    QSystemTrayIcon* icon_ = nullptr;
    // A left click waiting to learn whether it is the first of a double click.
    QTimer* pendingClick_ = nullptr;
    // The companions that the last SendToTray took away.
    std::vector<QPointer<QWidget>> sent_;
};
