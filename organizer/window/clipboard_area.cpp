// The clipboard commands, date insertion, undo and redo of the main window, and the checks
// that keep the editor's own keys, pastes and drags out of template fields.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

#include "organizer/documents/documents_controller.h"
#include "organizer/templates/templates_controller.h"
#include "organizer/text_commands/clipboard_controller.h"
#include "organizer/widget_event_hook.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

void TForm1::CreateTemplatesAndClipboard() {
    MemoEdit& memo = *ui->MemoPad;
    templates_ = std::make_unique<TemplatesController>(
        documents_, memo, commands_->Menu("UseNewTemplatePop"), *categoryState_);
    connect(templates_.get(), &TemplatesController::statusChanged, this,
            [this](const std::string& text) { SetStatus(text); });
    connect(templates_.get(), &TemplatesController::replacingOpenDocument, this,
            [this] { documentsArea_->CheckToSaveUpdatedDocument(); });
    connect(templates_.get(), &TemplatesController::newDocumentFromTemplate, this,
            [this](const std::string& templateName, const std::string& text) {
                documentsArea_->AddNewDocumentNamedFrom(templateName, text);
                documentsArea_->RenameDocumentClick();
            });

    clipboard_ = std::make_unique<ClipboardController>(memo, *activeControl_, *context_.clock,
                                                       context_.locale);

    // The editor's own clipboard keys run the commands, with their checks; typed keys and
    // Tab go to the template fields' rules; pastes by mouse and drags are checked as well.
    // Make Template Field's short cut reaches the editor when the item was disabled the last
    // time the commands were checked, before the text was selected.
    QAction& makeField = commands_->Action("MakeTemplateField1");
    memo.SetKeyHook([this, &memo, &makeField](QKeyEvent& event) {
        bool handled = false;
        platform::Guard([&] {
            if (QKeySequence(event.keyCombination()) == makeField.shortcut() &&
                memo.textCursor().hasSelection()) {
                templates_->MakeTemplateFieldClick();
                handled = true;
                return;
            }
            handled = clipboard_->EditorKey(event) || templates_->MemoPadKeyDown(event);
        });
        return handled;
    });
    // Every change of the text, whatever makes it, leaves the fields as they are.
    memo.SetChangeCheck([this](const MemoEdit::TextChange& change) {
        return templates_->ChangeKeepsFields(change);
    });
    // The editor's own middle-click paste and moves of text by dragging: the caret stands
    // where the text goes.
    memo.SetEditCheck([this](MemoEdit::EditKind kind) {
        return kind == MemoEdit::EditKind::Copy || !templates_->CheckIfInTemplate(true);
    });

    // The clipboard keys in the tree and the list do nothing, as the commands there do; Ctrl+A
    // stays the list's own selection of every row, and the Delete keys the views' own.
    for (QWidget* view :
         {static_cast<QWidget*>(ui->TreeView1), static_cast<QWidget*>(ui->PZListView)}) {
        WidgetEventHook::Install(view, [this](QEvent* event) {
            if (event->type() != QEvent::KeyPress) return false;
            const auto& key = *static_cast<QKeyEvent*>(event);
            const ClipboardController::Command command = ClipboardController::CommandOfKey(key);
            if (command == nullptr || command == &ClipboardController::SelectAll ||
                key.key() == Qt::Key_Delete)
                return false;
            platform::Guard([&] { (clipboard_.get()->*command)(); });
            return true;
        });
    }
}
