// The main window's side of the global hot keys: the hot keys area is made here, and reaches
// the window only through what is given to it here.
#include "desktop/window_front.h"
#include "organizer/commands/hot_keys_controller.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"

void TForm1::CreateHotKeysArea() {
    HotKeysController::Window window;
    window.bringToFront = [this] { desktop::BringToFront(this); };
    window.loadFromClipboard = [this] { importer_->PerformLoadFromClipboard(); };
    window.showMessage = [](const std::string& text) {
        if (platform::Application* app = platform::Application::Instance()) {
            app->messages().Show(text);
        }
    };
    hotKeys_ = std::make_unique<HotKeysController>(std::move(window), open_.Busy(), *this);
}
