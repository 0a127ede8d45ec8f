// Requests to the X11 window manager about one of our own windows, sent as client messages to
// the root window as window managers expect them; they change stacking and focus without
// unmapping or moving the window, which Qt's window flags cannot promise for a shown window.
#pragma once

class QWindow;

namespace desktop {

// True when the application runs on X11 (the xcb platform).
bool OnX11();

// Asks to add (`above` true) or remove _NET_WM_STATE_ABOVE on `window`, a mapped window.
// False when not on X11 or the request could not be sent.
bool RequestStaysAbove(QWindow& window, bool above);

// Asks the window manager to activate `window` as a pager would, which focus-stealing
// prevention lets through for a window the user asked for by starting the program again.
bool RequestActivation(QWindow& window);

}  // namespace desktop
