// The tray icon of the main window: its menu, minimising the program's windows into the tray
// and bringing back what went there.
#pragma once

#include <QPointer>
#include <functional>
#include <vector>

class QAction;
class QIcon;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

class TrayController {
  public:
    // What the area needs of the window around it.
    struct Window {
        // The program's other windows, which go to the tray with the main window when shown.
        std::function<std::vector<QWidget*>()> companions;
        // Shows the main window, restored, in front of the others.
        std::function<void()> bringToFront;
        // The item that makes a document from the clipboard.
        std::function<QAction&()> pasteNewDocument;
        // Runs a handler the way every event handler runs.
        std::function<void(const std::function<void()>&)> guard;
    };

    // The icon and its menu belong to mainWindow; the menu holds the "URL List" submenu, and
    // the window's commands place their items after it.
    TrayController(Window window, QWidget& mainWindow, const QIcon& icon);

    QMenu& Popup() { return *popup_; }
    QMenu& URLListMenu() { return *urlListMenu_; }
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
    Window window_;
    QWidget& mainWindow_;
    QMenu* popup_ = nullptr;
    QMenu* urlListMenu_ = nullptr;
    QSystemTrayIcon* icon_ = nullptr;
    // A left click waiting to learn whether it is the first of a double click.
    QTimer* pendingClick_ = nullptr;
    // The companions that the last SendToTray took away.
    std::vector<QPointer<QWidget>> sent_;
};
