// System-wide hot keys: key combinations that reach the program whichever window has the
// focus. On X11 each is a passive key grab on the root window; elsewhere there are none.
#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class HotKeyResult {
    kRegistered,
    kRefused,      // another program holds the combination, or the key text names no key
    kUnsupported,  // the desktop offers no global hot keys
};

// The function key 1 to 12 that a key text names exactly ("F1" to "F12"), else nothing.
std::optional<int> FunctionKeyOf(const std::string& keyText);

class GlobalHotKeys : public QObject {
    Q_OBJECT

  public:
    explicit GlobalHotKeys(QObject* parent = nullptr);
    ~GlobalHotKeys() override;

    // True when the running desktop can grab keys (an X11 session).
    static bool Supported();

    // Makes Alt/Ctrl/Shift + the function key `keyText` the hot key `id`, replacing what `id`
    // held before. The NumLock and CapsLock states do not matter when the key is pressed.
    HotKeyResult Register(int id, bool alt, bool ctrl, bool shift, const std::string& keyText);
    void Unregister(int id);
    bool IsRegistered(int id) const { return grabs_.count(id) != 0; }

  signals:
    // A registered combination was pressed; delivered through the event loop.
    void activated(int id);

  private:
    struct Grab {
        std::vector<unsigned char> keycodes;
        unsigned short modifiers = 0;
    };
    class EventFilter;

    void Release(const Grab& grab);
    bool TakeKeyEvent(unsigned char keycode, unsigned short state, bool press);

    std::map<int, Grab> grabs_;
    std::unique_ptr<EventFilter> filter_;
};

}  // namespace platform
