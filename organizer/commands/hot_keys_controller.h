// The main window's two global hot keys: 1 brings the window to the front, 2 makes a new
// document from the clipboard. A key that arrives while the database is in use is carried out
// once the operation has ended.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QObject;
namespace common {
class BusyCount;
}
namespace platform {
class GlobalHotKeys;
}

class HotKeysController {
  public:
    // What the area needs of the window around it.
    struct Window {
        std::function<void()> bringToFront;
        std::function<void()> loadFromClipboard;
        std::function<void(const std::string& text)> showMessage;
    };

    // Keys arrive and deferred ones run as long as context lives.
    HotKeysController(Window window, common::BusyCount& busy, QObject& context);
    ~HotKeysController();

    // Registers the combination under id; a combination that another program (or the other
    // id) holds is reported with "Unable to assign Hotkey #<id>.".
    void SetUpHotKey(bool alt, bool ctrl, bool shift, const std::string& key, int id);
    void UnregisterHotKey(int id);
    // A global hot key was pressed.
    void WMHotKey(int id);

  private:
    Window window_;
    common::BusyCount& busy_;
    QObject& context_;
    std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
    bool unsupportedReported_ = false;
};
