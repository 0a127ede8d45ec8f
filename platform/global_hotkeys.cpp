/*
 * Grabs function-key combinations from the X server, so that they reach the program whichever
 * window has the focus, and reports a press by the activated signal. Register turns a key text
 * into keycodes, grabs them on the root window of every screen and records them in grabs_ under
 * the caller's id. Key events come back through EventFilter to TakeKeyEvent, which looks them up
 * in grabs_ and queues the signal. Unregister and the destructor give the keys back through
 * Release. Without an X11 connection Register answers kUnsupported.
 */
#include "platform/global_hotkeys.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstdlib>

namespace platform {
namespace {

constexpr xcb_keysym_t kKeysymF1 = 0xffbe;  // F2 to F12 follow in order
constexpr xcb_keysym_t kKeysymNumLock = 0xff7f;
constexpr uint16_t kCombinationMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;  // Mod1 is Alt

// The connection is Qt's own and must not be closed here.
xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::vector<xcb_window_t> RootWindows(xcb_connection_t* connection) {
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0;
         xcb_screen_next(&it)) {
        roots.push_back(it.data->root);
    }
    return roots;
}

// An empty result means that no key carries the keysym or that the symbol table could not be made.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    std::vector<xcb_keycode_t> keycodes;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (symbols == nullptr) return keycodes;
    if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols, keysym)) {
        for (xcb_keycode_t* k = found; *k != XCB_NO_SYMBOL; ++k) keycodes.push_back(*k);
        std::free(found);
    }
    xcb_key_symbols_free(symbols);
    return keycodes;
}

// The modifier bit that NumLock sets; Mod2 on nearly every keyboard map.
uint16_t NumLockMask(xcb_connection_t* connection) {
    const std::vector<xcb_keycode_t> numLock = KeycodesOf(connection, kKeysymNumLock);
    // Stays in force when the mapping cannot be read or names no NumLock key.
    uint16_t mask = XCB_MOD_MASK_2;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (reply == nullptr) return mask;
    const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            for (xcb_keycode_t k : numLock) {
                // The map has eight rows of perModifier keycodes, with 0 in unused slots. NumLock
                // in row 4 gives 1 << 4 = 16, which is Mod2.
                if (k != 0 && map[modifier * perModifier + i] == k) mask = 1u << modifier;
            }
        }
    }
    std::free(reply);
    return mask;
}

// The same combination with every state of CapsLock and NumLock, which X counts as modifiers.
std::array<uint16_t, 4> LockVariants(xcb_connection_t* connection, uint16_t modifiers) {
    const uint16_t numLock = NumLockMask(connection);
    return {modifiers, static_cast<uint16_t>(modifiers | XCB_MOD_MASK_LOCK),
            static_cast<uint16_t>(modifiers | numLock),
            static_cast<uint16_t>(modifiers | XCB_MOD_MASK_LOCK | numLock)};
}

}  // namespace

// "F5" gives 5; the match is exact, so "f5", "F05" and "F13" give nothing.
std::optional<int> FunctionKeyOf(const std::string& keyText) {
    for (int n = 1; n <= 12; ++n) {
        if (keyText == "F" + std::to_string(n)) return n;
    }
    return std::nullopt;
}

class GlobalHotKeys::EventFilter : public QAbstractNativeEventFilter {
  public:
    explicit EventFilter(GlobalHotKeys& owner) : owner_(owner) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks an event made by SendEvent; the other seven hold the type.
        const uint8_t type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        // Press and release events share one layout in xcb, so this cast serves both.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        return owner_.TakeKeyEvent(key->detail, key->state, type == XCB_KEY_PRESS);
    }

  private:
    GlobalHotKeys& owner_;
};

GlobalHotKeys::GlobalHotKeys(QObject* parent)
    : QObject(parent), filter_(std::make_unique<EventFilter>(*this)) {
    if (Supported()) QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

// Unregister erases the entry it is given, which is what ends the loop. The filter is taken off
// the application before filter_ is destroyed.
GlobalHotKeys::~GlobalHotKeys() {
    while (!grabs_.empty()) Unregister(grabs_.begin()->first);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(filter_.get());
}

bool GlobalHotKeys::Supported() {
    return Connection() != nullptr;
}

HotKeyResult GlobalHotKeys::Register(int id, bool alt, bool ctrl, bool shift,
                                     const std::string& keyText) {
    // The id's old combination goes first, so it cannot clash with the new one below; after a
    // refusal the id therefore holds nothing.
    Unregister(id);
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return HotKeyResult::kUnsupported;
    const std::optional<int> functionKey = FunctionKeyOf(keyText);
    if (!functionKey) return HotKeyResult::kRefused;

    Grab grab;
    // F5 gives 0xffbe + 5 - 1 = 0xffc2.
    for (xcb_keycode_t k : KeycodesOf(connection, kKeysymF1 + *functionKey - 1))
        grab.keycodes.push_back(k);
    if (grab.keycodes.empty()) return HotKeyResult::kRefused;
    grab.modifiers =
        static_cast<unsigned short>((alt ? XCB_MOD_MASK_1 : 0) | (ctrl ? XCB_MOD_MASK_CONTROL : 0) |
                                    (shift ? XCB_MOD_MASK_SHIFT : 0));
    // The server takes a second grab of our own combination without a word, and one release
    // would drop both: a combination another id holds is refused like any held one.
    for (const auto& [other, held] : grabs_) {
        if (held.modifiers == grab.modifiers && held.keycodes == grab.keycodes)
            return HotKeyResult::kRefused;
    }

    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_window_t root : RootWindows(connection)) {
        for (uint16_t modifiers : LockVariants(connection, grab.modifiers)) {
            for (xcb_keycode_t k : grab.keycodes) {
                // Asynchronous modes keep keyboard and pointer events flowing while a grabbed key
                // is down. One keycode on one screen takes four grabs, one for each lock variant.
                cookies.push_back(xcb_grab_key_checked(connection, 1, root, modifiers, k,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
    }
    // The server refuses a combination that another client grabbed first (BadAccess).
    bool refused = false;
    // Every cookie is checked even after a refusal, since the connection keeps an error until it
    // is collected.
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // A combination is held in all its lock variants or not at all; otherwise the hot key
        // would depend on CapsLock or NumLock.
        Release(grab);
        return HotKeyResult::kRefused;
    }
    grabs_[id] = std::move(grab);
    return HotKeyResult::kRegistered;
}

void GlobalHotKeys::Unregister(int id) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    Release(it->second);
    grabs_.erase(it);
}

// Leaves grabs_ alone, so Register can use it for a grab not yet recorded.
void GlobalHotKeys::Release(const Grab& grab) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    // Ungrabbing touches only this client's own grabs, so a half-made grab is undone safely.
    for (xcb_window_t root : RootWindows(connection)) {
        for (uint16_t modifiers : LockVariants(connection, grab.modifiers)) {
            for (unsigned char k : grab.keycodes) xcb_ungrab_key(connection, k, root, modifiers);
        }
    }
    // A round trip: once it is answered the server has released the keys, so another program
    // (or this one) can take the combination at once.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// True makes the filter stop the event, so Qt does not handle the key as typed input; a matching
// release is stopped too but raises no signal.
bool GlobalHotKeys::TakeKeyEvent(unsigned char keycode, unsigned short state, bool press) {
    for (const auto& [id, grab] : grabs_) {
        // CapsLock, NumLock and mouse button bits are dropped. The mask is 1 + 4 + 8 = 13, so
        // Control with NumLock, 4 + 16 = 20, becomes 4.
        if ((state & kCombinationMask) != grab.modifiers) continue;
        for (unsigned char k : grab.keycodes) {
            if (k != keycode) continue;
            if (press) {
                // Handlers may open windows or boxes: run them outside the event dispatch.
                QMetaObject::invokeMethod(
                    this, [this, id = id] { emit activated(id); }, Qt::QueuedConnection);
            }
            return true;
        }
    }
    return false;
}

}  // namespace platform
