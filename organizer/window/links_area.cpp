// The main window's side of the link list: the links area is made here, and reaches the
// window only through what is given to it here.
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>

#include "organizer/commands/tray_controller.h"
#include "organizer/links/links_controller.h"
#include "organizer/widget_event_hook.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

void TForm1::CreateLinksArea() {
    QAction& addToURL = commands_->Action("AddToURL");
    links_ = std::make_unique<LinksController>(linkRepository_, mainSettings_, context_.sounds,
                                               *this, addToURL);
    // The list's menu heads the tray's menu.
    QMenu& trayMenu = tray_->Popup();
    trayMenu.insertMenu(trayMenu.actions().value(0), &links_->URLListMenu());

    // The pop-up's item is set up for the link under the mouse, or under the caret when the
    // pop-up is opened from the keyboard, before the pop-up shows.
    MemoEdit* memo = ui->MemoPad;
    auto onContextMenu = [this, memo](QEvent* event) {
        if (event->type() != QEvent::ContextMenu) return false;
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        platform::Guard([&] {
            QTextCursor cursor = memo->textCursor();
            if (menuEvent->reason() == QContextMenuEvent::Mouse) {
                const QPoint at = memo->viewport()->mapFromGlobal(menuEvent->globalPos());
                cursor = memo->cursorForPosition(at);
                // The nearest position lies after the character under the mouse when the
                // mouse is on that character's right half.
                if (cursor.positionInBlock() > 0 && memo->cursorRect(cursor).left() > at.x()) {
                    cursor.movePosition(QTextCursor::PreviousCharacter);
                }
            } else if (cursor.hasSelection()) {
                cursor.setPosition(cursor.selectionStart());
            }
            links_->MemoPadMouseDown(cursor.block(), cursor.positionInBlock());
        });
        return false;
    };
    WidgetEventHook::Install(memo, onContextMenu);
    WidgetEventHook::Install(memo->viewport(), onContextMenu);
}
