// Holds a key combination on the X display the way another program would, so a scenario can
// see the organizer being refused it. Usage: e2e_key_grabber MODIFIERS KEYSYM (numbers); prints
// "HELD" once the grab is made and keeps it until it is ended.
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODIFIERS KEYSYM\n", argv[0]);
        return 2;
    }
    const auto modifiers = static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 0));
    const auto keysym = static_cast<xcb_keysym_t>(std::strtoul(argv[2], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    if (codes == nullptr || codes[0] == XCB_NO_SYMBOL) return 1;
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, root, modifiers, codes[0],
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error != nullptr) return 1;
    std::puts("HELD");
    std::fflush(stdout);
    pause();
    return 0;
}
