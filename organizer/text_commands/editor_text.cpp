/*
 * Converts between the editor's document, where a paragraph end takes one position, and the stored
 * text, where it takes two. The two differ by the number of the block a position lies in, and both
 * conversions rest on that. The selection functions and ApplyEdits go through them, so callers can
 * work in stored positions throughout.
 */
#include "organizer/text_commands/editor_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>

#include "organizer/editor/memo_edit.h"

namespace editor_text {

QString StoredText(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) text += QStringLiteral("\r\n");
        text += block.text();
    }
    return text;
}

int ToDocument(const QTextDocument& document, int stored) {
    // Block k starts at its document position + k in the stored text: each paragraph end
    // before it counts once more there. The last block starting at or before `stored` holds it.
    int low = 0;
    // With paragraphs "ab" and "cd", block 1 starts at 3 in the document and at 3 + 1 = 4 in the
    // stored text. Stored 5 falls in block 1 and gives 3 + (5 - 3 - 1) = 4; stored 3, between CR
    // and LF, falls in block 0 and is clamped to 2.
    int high = document.blockCount() - 1;
    while (low < high) {
        // Rounded up, since low = middle must make progress: with low 0 and high 1, rounding down
        // would repeat middle 0 without end.
        const int middle = (low + high + 1) / 2;
        const QTextBlock block = document.findBlockByNumber(middle);
        if (block.position() + middle <= stored) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const QTextBlock block = document.findBlockByNumber(low);
    return block.position() + std::clamp(stored - block.position() - low, 0, block.length() - 1);
}

int ToStored(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    // A position outside the document finds no valid block, whose number is -1; it is then counted
    // as 0.
    return position + std::max(0, block.blockNumber());
}

text_engines::Selection StoredSelection(const QPlainTextEdit& editor) {
    const QTextCursor cursor = editor.textCursor();
    const QTextDocument& document = *editor.document();
    return {ToStored(document, cursor.anchor()), ToStored(document, cursor.position())};
}

void SetStoredSelection(QPlainTextEdit& editor, text_engines::Selection selection) {
    const QTextDocument& document = *editor.document();
    QTextCursor cursor = editor.textCursor();
    // The anchor is set first and the caret moved with KeepAnchor, which keeps the direction of a
    // backward selection.
    cursor.setPosition(ToDocument(document, selection.anchor));
    cursor.setPosition(ToDocument(document, selection.caret), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

void ApplyEdits(QPlainTextEdit& editor, const std::vector<text_engines::TextEdit>& edits) {
    if (edits.empty()) return;
    // The editor's undo limits count what the edits change, not the stretch they lie in.
    std::optional<MemoEdit::StepSize> size;
    if (auto* memo = qobject_cast<MemoEdit*>(&editor)) {
        qsizetype chars = 0;
        for (const text_engines::TextEdit& edit : edits)
            chars += edit.range.length + edit.text.size();
        size.emplace(*memo, chars);
    }
    QTextDocument& document = *editor.document();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const text_engines::TextEdit& edit : edits) {
        // Converted afresh for each edit, because an earlier one may have moved the blocks or
        // changed their number.
        cursor.setPosition(ToDocument(document, edit.range.start));
        cursor.setPosition(ToDocument(document, edit.range.end()), QTextCursor::KeepAnchor);
        cursor.insertText(edit.text);
    }
    cursor.endEditBlock();
}

}  // namespace editor_text
