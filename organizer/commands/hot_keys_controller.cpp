#include "organizer/commands/hot_keys_controller.h"

#include <QLoggingCategory>
#include <QTimer>

#include "common/busy_count.h"
#include "desktop/window_front.h"
#include "platform/application.h"
#include "platform/global_hotkeys.h"

namespace {

// Off unless switched on (QT_LOGGING_RULES="corrim.hotkeys.debug=true"): a trace of the hot
// keys that arrive, for finding out whether the desktop delivers them.
Q_LOGGING_CATEGORY(lcHotKeys, "corrim.hotkeys", QtInfoMsg)

}  // namespace

HotKeysController::HotKeysController(QWidget& mainWindow, common::BusyCount& busy)
    : mainWindow_(mainWindow), busy_(busy) {}

HotKeysController::~HotKeysController() = default;

void HotKeysController::SetUpHotKey(bool alt, bool ctrl, bool shift, const std::string& key,
                                    int id) {
    if (!hotKeys_) {
        hotKeys_ = std::make_unique<platform::GlobalHotKeys>();
        QObject::connect(
            hotKeys_.get(), &platform::GlobalHotKeys::activated, this,
            [this](int activated) { platform::Guard([this, activated] { WMHotKey(activated); }); });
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
            if (!unsupportedReported_) {
                unsupportedReported_ = true;
                qCWarning(lcHotKeys) << "Global hot keys are not supported on this desktop.";
            }
            break;
    }
}

void HotKeysController::UnregisterHotKey(int id) {
    if (hotKeys_) hotKeys_->Unregister(id);
}

void HotKeysController::WMHotKey(int id) {
    qCDebug(lcHotKeys) << "hot key" << id;
    if (busy_.Busy()) {
        // Carried out once the database operation that runs now has ended.
        busy_.WhenIdle([this, id] {
            QTimer::singleShot(0, this, [this, id] { platform::Guard([&] { WMHotKey(id); }); });
        });
        return;
    }
    if (id == 1) {
        desktop::BringToFront(&mainWindow_);
    } else if (id == 2) {
        emit loadFromClipboard();
    }
}
