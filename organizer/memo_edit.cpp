/*
 * Converts between stored text and the editor's blocks, and between caret positions and display
 * lines and columns. Reading a position uses the caret's block and its layout; setting a line
 * walks the blocks from the document's start. The line must be set before the column, because a
 * column is counted within the display line that the caret is already on. Bookmarks and highlight
 * colours are kept here as plain values beside the text.
 */
#include "organizer/memo_edit.h"

#include <QFocusEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Documents are line-based texts; tabs and long lines are the author's own layout.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
    // Copies of the palette's colours, so the getters have valid ones before SetHighlightColors is
    // first called.
    highlightText_ = palette().color(QPalette::HighlightedText);
    highlightBack_ = palette().color(QPalette::Highlight);
}

std::string MemoEdit::Text() const {
    // The raw text: toPlainText() would turn no-break spaces into blanks.
    QString raw = document()->toRawText();
    QString out;
    // Each separator grows from one character to two. For 1600 characters this leaves room for 100
    // breaks before the string must grow again.
    out.reserve(raw.size() + raw.size() / 16);
    for (QChar c : raw) {
        // The raw text marks the end of a block and a line break inside one with different
        // characters; both are stored as CR LF.
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out.toStdString();
}

void MemoEdit::SetText(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The pair goes first: replacing lone CRs before it would turn one CR LF into two line ends
    // and add an empty paragraph.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(u'\r'), QChar(u'\n'));
    setPlainText(s);
}

void MemoEdit::Clear() {
    clear();
    SetModified(false);
}

bool MemoEdit::Modified() const {
    return document()->isModified();
}

void MemoEdit::SetModified(bool modified) {
    document()->setModified(modified);
}

int MemoEdit::DisplayLinesBefore(const QTextBlock& block) const {
    // The plain-text layout keeps each block's first display line up to date.
    return block.isValid() ? block.firstLineNumber() : 0;
}

int MemoEdit::CaretDisplayLine() const {
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    int inBlock = 0;
    if (QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
        QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        if (line.isValid()) inBlock = line.lineNumber();
    }
    return DisplayLinesBefore(block) + inBlock;
}

// Counted from the start of the wrapped line: the caret at 95 in its block, on a line starting at
// 80, is in column 15.
int MemoEdit::CaretColumn() const {
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    int start = 0;
    if (QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
        QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        if (line.isValid()) start = line.textStart();
    }
    return cursor.positionInBlock() - start;
}

int MemoEdit::TopDisplayLine() const {
    // A plain-text editor scrolls by display lines: the scroll value is the first one shown.
    return verticalScrollBar()->value();
}

std::pair<QTextBlock, int> MemoEdit::BlockOfDisplayLine(int line) const {
    QTextBlock block = document()->begin();
    int first = 0;
    while (block.isValid()) {
        // A block not laid out counts as one line, so the sum still advances.
        int count = block.layout() != nullptr && block.layout()->lineCount() > 0
                        ? block.layout()->lineCount()
                        : 1;
        if (line < first + count || !block.next().isValid()) {
            return {block, qBound(0, line - first, count - 1)};
        }
        first += count;
        block = block.next();
    }
    return {document()->begin(), 0};
}

void MemoEdit::SetCaretDisplayLine(int line) {
    auto [block, inBlock] = BlockOfDisplayLine(qMax(0, line));
    int position = 0;
    if (QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > inBlock) {
        position = layout->lineAt(inBlock).textStart();
    }
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + position);
    setTextCursor(cursor);
}

void MemoEdit::SetCaretColumn(int column) {
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    int start = 0;
    // The block's length includes its separator: "abc" has length 4, and its last caret column is
    // 3.
    int length = block.length() - 1;
    if (QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
        QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        if (line.isValid()) {
            start = line.textStart();
            length = line.textLength();
            // A wrapped line ends before the next one begins; only the block's last line
            // may hold the caret after its last character.
            if (line.lineNumber() < layout->lineCount() - 1) length = qMax(0, length - 1);
        }
    }
    // On a wrapped line of 40 characters starting at 80, column 100 is cut to 39, which is 119 in
    // the block.
    cursor.setPosition(block.position() + start + qBound(0, column, length));
    setTextCursor(cursor);
}

// The scroll bar itself cuts a value beyond its maximum.
void MemoEdit::SetTopDisplayLine(int line) {
    verticalScrollBar()->setValue(qMax(0, line));
}

void MemoEdit::ToggleBookmark(int line, int number) {
    if (number < 0 || number >= static_cast<int>(bookmarks_.size())) return;
    auto& slot = bookmarks_[static_cast<std::size_t>(number)];
    if (slot == line) {
        slot.reset();
        return;
    }
    for (auto& other : bookmarks_) {
        if (other == line) other.reset();
    }
    slot = line;
}

QColor MemoEdit::TextColor() const {
    return palette().color(QPalette::Text);
}

void MemoEdit::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor MemoEdit::BackgroundColor() const {
    return palette().color(QPalette::Base);
}

void MemoEdit::SetBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

// Only stored for the getter's callers; the palette, and with it the editor's own selection
// colours, stays unchanged.
void MemoEdit::SetHighlightColors(const QColor& text, const QColor& back) {
    highlightText_ = text;
    highlightBack_ = back;
}

void MemoEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // A pop-up menu of the editor takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason) emit exited();
}
