// The main window's two global hot keys: 1 brings the window to the front, 2 makes a new
// document from the clipboard.
#include <QLoggingCategory>
#include <QTimer>

#include "desktop/window_front.h"
#include "organizer/main_form.h"
#include "platform/application.h"
#include "platform/global_hotkeys.h"

namespace {

// Off unless switched on (QT_LOGGING_RULES="corrim.hotkeys.debug=true"): a trace of the hot
// keys that arrive, for finding out whether the desktop delivers them.
Q_LOGGING_CATEGORY(lcHotKeys, "corrim.hotkeys", QtInfoMsg)

}  // namespace

void TForm1::SetUpHotKey(bool alt, bool ctrl, bool shift, const std::string& key, int id) {
    if (!hotKeys_) {
        hotKeys_ = std::make_unique<platform::GlobalHotKeys>();
        connect(hotKeys_.get(), &platform::GlobalHotKeys::activated, this, [this](int activated) {
            platform::Guard([this, activated] { WMHotKey(activated); });
        });
    }
    switch (hotKeys_->Register(id, alt, ctrl, shift, key)) {
        case platform::HotKeyResult::kRegistered:
            break;
        case platform::HotKeyResult::kRefused:
            if (platform::Application* app = platform::Application::Instance()) {
                app->messages().Show("Unable to assign Hotkey #" + std::to_string(id) + ".");
            }
            break;
        case platform::HotKeyResult::kUnsupported:
            // Said once, not once per key: the desktop itself has none.
            if (!hotKeysUnsupportedReported_) {
                hotKeysUnsupportedReported_ = true;
                qCWarning(lcHotKeys) << "Global hot keys are not supported on this desktop.";
            }
            break;
    }
}

void TForm1::UnregisterHotKey(int id) {
    if (hotKeys_) hotKeys_->Unregister(id);
}

void TForm1::WMHotKey(int id) {
    qCDebug(lcHotKeys) << "hot key" << id;
    if (open_.Busy().Busy()) {
        // Carried out once the database operation that runs now has ended.
        open_.Busy().WhenIdle([this, id] {
            QTimer::singleShot(0, this, [this, id] { platform::Guard([&] { WMHotKey(id); }); });
        });
        return;
    }
    if (id == 1) {
        desktop::BringToFront(this);
    } else if (id == 2) {
        PerformLoadFromClipboard();
    }
}
