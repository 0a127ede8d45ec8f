// The main window's side of the tray: the tray area is made here, and reaches the window only
// through what is given to it here.
#include <QAction>
#include <QSystemTrayIcon>

#include "desktop/window_front.h"
#include "organizer/commands/tray_controller.h"
#include "organizer/search/search_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/bitmaps.h"

void TForm1::CreateTrayIcon() {
    TrayController::Window window;
    // Power Search goes to the tray with the main window.
    window.companions = [this] { return std::vector<QWidget*>{search_->SearchForm()}; };
    window.bringToFront = [this] { desktop::BringToFront(this); };
    window.pasteNewDocument = [this]() -> QAction& {
        return commands_->Action("PasteNewDocumentPop");
    };
    window.guard = [](const std::function<void()>& handler) { platform::Guard(handler); };
    tray_ = std::make_unique<TrayController>(std::move(window), *this, platform::ApplicationIcon());
}
