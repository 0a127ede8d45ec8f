// Global hot keys against a real X server: a combination another client holds is refused, a
// free one is grabbed and reported when pressed, whatever the NumLock state, and is released
// again for others.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <cstdlib>

#include "platform/global_hotkeys.h"

namespace {

// The window manager under test binds Alt+Shift with most function keys itself.
constexpr xcb_keysym_t kF11 = 0xffc8;

// Another client on the same display, holding Ctrl+Shift+F11 while it lives.
class OtherClient {
  public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
    // The server drops a closed connection's grabs in its own time, so a grab is released
    // explicitly and waited for: the next client's request must find the combination free.
    ~OtherClient() {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, XCB_GRAB_ANY,
                                                                        root, XCB_MOD_MASK_ANY)));
        xcb_disconnect(connection_);
    }

    bool GrabCtrlShiftF11() {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, kF11);
        bool ok = codes != nullptr && codes[0] != XCB_NO_SYMBOL;
        if (ok) {
            xcb_generic_error_t* error = xcb_request_check(
                connection_, xcb_grab_key_checked(
                                 connection_, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                 codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            ok = error == nullptr;
            std::free(error);
        }
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return ok;
    }

  private:
    xcb_connection_t* connection_;
};

void Press(const QStringList& keys) {
    QProcess::execute("xdotool", QStringList{"key"} + keys);
}

TEST(GlobalHotKeysX11Test, AHeldCombinationIsRefusedAndAFreeOneIsReportedWhenPressed) {
    ASSERT_TRUE(platform::GlobalHotKeys::Supported());
    platform::GlobalHotKeys keys;
    {
        OtherClient other;
        ASSERT_TRUE(other.GrabCtrlShiftF11());
        EXPECT_EQ(keys.Register(1, false, true, true, "F11"), platform::HotKeyResult::kRefused);
        EXPECT_FALSE(keys.IsRegistered(1));
    }
    ASSERT_EQ(keys.Register(1, false, true, true, "F11"), platform::HotKeyResult::kRegistered);
    EXPECT_EQ(keys.Register(2, true, true, true, "F11"), platform::HotKeyResult::kRegistered);
    // Only "F1" to "F12" name a key.
    EXPECT_EQ(keys.Register(3, false, false, false, "F13"), platform::HotKeyResult::kRefused);

    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    QSignalSpy spy(&keys, &platform::GlobalHotKeys::activated);
    Press({"ctrl+shift+F11"});
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 1);
    Press({"ctrl+alt+shift+F11"});
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 2);
    Press({"Num_Lock", "ctrl+shift+F11", "Num_Lock"});
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 1);

    keys.Unregister(1);
    OtherClient after;
    EXPECT_TRUE(after.GrabCtrlShiftF11()) << "the combination was not released";
}

// Ids 1 and 2 on one combination: the second is refused, and giving it up leaves the first.
TEST(GlobalHotKeysX11Test, TheSameCombinationForTwoIdsIsRefusedForTheSecond) {
    ASSERT_TRUE(platform::GlobalHotKeys::Supported());
    platform::GlobalHotKeys keys;
    ASSERT_EQ(keys.Register(1, false, true, true, "F11"), platform::HotKeyResult::kRegistered);
    EXPECT_EQ(keys.Register(2, false, true, true, "F11"), platform::HotKeyResult::kRefused);
    EXPECT_FALSE(keys.IsRegistered(2));
    keys.Unregister(2);
    EXPECT_TRUE(keys.IsRegistered(1));
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "no xdotool";
    QSignalSpy spy(&keys, &platform::GlobalHotKeys::activated);
    Press({"ctrl+shift+F11"});
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 1);
}

}  // namespace
