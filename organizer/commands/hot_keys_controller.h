// The main window's two global hot keys: 1 brings the window to the front, 2 makes a new
// document from the clipboard. A key that arrives while the database is in use is carried out
// once the operation has ended.
#pragma once

#include <QObject>
#include <memory>
#include <string>

class QWidget;
namespace common {
class BusyCount;
}
namespace platform {
class GlobalHotKeys;
}

class HotKeysController : public QObject {
    Q_OBJECT

  public:
    // Key 1 brings mainWindow to the front; keys arrive and deferred ones run as long as the
    // controller lives.
    HotKeysController(QWidget& mainWindow, common::BusyCount& busy);
    ~HotKeysController() override;

    // Registers the combination under id; a combination that another program (or the other
    // id) holds is reported with "Unable to assign Hotkey #<id>.".
    void SetUpHotKey(bool alt, bool ctrl, bool shift, const std::string& key, int id);
    void UnregisterHotKey(int id);
    // A global hot key was pressed.
    void WMHotKey(int id);

  signals:
    // Key 2 asks for a new document from the clipboard.
    void loadFromClipboard();

  private:
    QWidget& mainWindow_;
    common::BusyCount& busy_;
    std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
    bool unsupportedReported_ = false;
};
