/*
 * Carries a tag or a key press through to the memo's text and the system clipboard. EditorKey
 * turns a key into a tag with TagOfKey and passes it to CutCopyPasteDelete, so keys meet the same
 * focus and template guards as a direct call with that tag. Removing text runs as a checked edit,
 * which may be taken back, while date insertion, undo and redo hold an UncheckedEdits guard until
 * they return.
 */
#include "organizer/editing/clipboard_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "editing/date_time_insert.h"
#include "organizer/editor/memo_edit.h"

namespace {

// The selection as plain text: paragraph ends become line feeds.
QString SelectionText(const MemoEdit& memo) {
    // Qt returns paragraph ends here as U+2029 rather than as line feeds, hence the replacements.
    QString text = memo.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// The clipboard's text with every kind of line end made one paragraph end.
QString ClipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return {};
    QString text = data->text();
    // The pairs go first: were "\r" replaced before them, "a\r\nb" would become "a\n\nb", with an
    // extra paragraph.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

ClipboardController::ClipboardController(Window window, MemoEdit& memo)
    : window_(std::move(window)), memo_(memo) {}

void ClipboardController::CutCopyPasteDelete(int tag) {
    if (window_.activeControl() != &memo_) return;
    switch (tag) {
        case kCut:
            if (window_.inTemplate()) return;
            if (memo_.textCursor().hasSelection()) {
                // On the clipboard only once it may be taken out of the text.
                const QString text = SelectionText(memo_);
                // The text was copied beforehand because the selection is gone after the removal;
                // a refused removal leaves the clipboard as it was.
                if (RemoveSelection()) QGuiApplication::clipboard()->setText(text);
            }
            break;
        case kCopy:
            if (memo_.textCursor().hasSelection()) {
                QGuiApplication::clipboard()->setText(SelectionText(memo_));
            }
            break;
        case kPaste: {
            if (window_.inTemplate()) return;
            const QString text = ClipboardText();
            if (!text.isEmpty()) memo_.InsertText(text);
            break;
        }
        case kDelete:
            if (window_.inTemplate()) return;
            RemoveSelection();
            break;
        case kSelectAll:
            memo_.selectAll();
            break;
        default:
            break;
    }
}

bool ClipboardController::RemoveSelection() {
    return memo_.CheckedEdit([this] {
        // textCursor() returns a copy, so the changed cursor has to be set back. With no selection
        // nothing is removed and the edit counts as kept.
        QTextCursor cursor = memo_.textCursor();
        cursor.removeSelectedText();
        memo_.setTextCursor(cursor);
    });
}

void ClipboardController::InsertDateClick(int tag) {
    // An editor without an open document takes no text.
    if (!memo_.isEnabled() || tag < 1 || tag > 3) return;
    // Allowed anywhere, inside a template field too.
    MemoEdit::UncheckedEdits anywhere(memo_);
    // The cast relies on the range check above, which lets only 1 to 3 through.
    memo_.InsertText(editing::DateTimeInsertText(static_cast<editing::DateTimeInsert>(tag),
                                                 window_.now(), window_.locale));
}

void ClipboardController::UndoClick() {
    // Undo and redo only bring back text the user had.
    MemoEdit::UncheckedEdits back(memo_);
    memo_.undo();
}

void ClipboardController::RedoClick() {
    MemoEdit::UncheckedEdits again(memo_);
    memo_.redo();
}

int ClipboardController::TagOfKey(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Cut)) return kCut;
    if (event.matches(QKeySequence::Copy)) return kCopy;
    if (event.matches(QKeySequence::Paste)) return kPaste;
    if (event.matches(QKeySequence::SelectAll)) return kSelectAll;
    // The keypad flag is dropped so that Ctrl+Del from the numeric pad counts too.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Delete && mods == Qt::ControlModifier) return kDelete;
    return 0;
}

bool ClipboardController::EditorKey(const QKeyEvent& event) {
    const int tag = TagOfKey(event);
    if (tag == 0) return false;
    // The key is reported as dealt with even if the command then did nothing, for example when the
    // template check refused it.
    CutCopyPasteDelete(tag);
    return true;
}
