/*
 * Recognises Shift+F10 and turns it into a keyboard context-menu event for the focused widget,
 * whose acceptance becomes the result.
 */
#include "platform/keyboard_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

bool AsksForPopupMenu(const QKeyEvent& key) {
    // Keypad and group-switch bits are masked out, so only these four decide: Ctrl+Shift+F10 fails
    // the exact match.
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
    return key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier;
}

bool OpenPopupMenuFromKeyboard(QWidget& window) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window.window()) target = &window;
    if (!target->isEnabled()) return false;
    // Where the Menu key puts it: the middle of the caret or of the current item.
    QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    // A caret or item scrolled out of view would put the menu outside the control.
    if (!target->rect().contains(at)) at = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at),
                              QApplication::keyboardModifiers());
    // Delivery is synchronous, so the event can live on the stack.
    QApplication::sendEvent(target, &request);
    return request.isAccepted();
}

}  // namespace platform
