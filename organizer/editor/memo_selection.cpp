// The editor's caret and selection as positions of its document, and the edits the commands
// make at the selection.
#include <QTextCursor>

#include "organizer/editor/memo_edit.h"

int MemoEdit::CaretPosition() const {
    return textCursor().position();
}

int MemoEdit::AnchorPosition() const {
    return textCursor().anchor();
}

void MemoEdit::Select(int anchor, int caret) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString MemoEdit::SelectedText() const {
    return textCursor().selectedText();
}

void MemoEdit::ReplaceSelection(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

bool MemoEdit::DeleteSelection() {
    return CheckedEdit([this] {
        QTextCursor cursor = textCursor();
        cursor.removeSelectedText();
        setTextCursor(cursor);
    });
}
