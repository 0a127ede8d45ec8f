// The main window's side of the global hot keys: the handlers forward to the hot keys area,
// and the area reaches the window only through what is given to it here.
#include "desktop/window_front.h"
#include "organizer/commands/hot_keys_controller.h"
#include "organizer/main_form.h"
#include "platform/application.h"

void TForm1::CreateHotKeysArea() {
    HotKeysController::Window window;
    window.bringToFront = [this] { desktop::BringToFront(this); };
    window.loadFromClipboard = [this] { PerformLoadFromClipboard(); };
    window.showMessage = [](const std::string& text) {
        if (platform::Application* app = platform::Application::Instance()) {
            app->messages().Show(text);
        }
    };
    hotKeys_ = std::make_unique<HotKeysController>(std::move(window), open_.Busy(), *this);
}

void TForm1::SetUpHotKey(bool alt, bool ctrl, bool shift, const std::string& key, int id) {
    hotKeys_->SetUpHotKey(alt, ctrl, shift, key, id);
}

void TForm1::UnregisterHotKey(int id) {
    hotKeys_->UnregisterHotKey(id);
}

void TForm1::WMHotKey(int id) {
    hotKeys_->WMHotKey(id);
}
