// Shift+F10 opens the focused control's pop-up menu, as the Menu key does: at the control's
// current item or caret, so that the menu's commands act on what the keyboard has chosen.
#pragma once

class QKeyEvent;
class QWidget;

namespace platform {

// True when the key asks for the pop-up menu (Shift+F10).
bool AsksForPopupMenu(const QKeyEvent& key);

// Sends the focused control, or `window` when nothing in it has the focus, the request for its
// pop-up menu, as the Menu key does. True when a control took it.
bool OpenPopupMenuFromKeyboard(QWidget& window);

}  // namespace platform
