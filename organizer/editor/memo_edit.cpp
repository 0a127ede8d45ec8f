#include "organizer/editor/memo_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Documents are line-based texts; tabs and long lines are the author's own layout.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
    highlightText_ = palette().color(QPalette::HighlightedText);
    highlightBack_ = palette().color(QPalette::Highlight);
    // Whatever moves the caret, changes the text or scrolls, other than the stored positions
    // being applied, makes the editor's own positions the ones that count.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { DropPending(); });
    connect(document(), &QTextDocument::contentsChange, this, [this] { DropPending(); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { DropPending(); });
}

std::string MemoEdit::Text() const {
    // The raw text: toPlainText() would turn no-break spaces into blanks.
    QString raw = document()->toRawText();
    QString out;
    out.reserve(raw.size() + raw.size() / 16);
    for (QChar c : raw) {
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
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(u'\r'), QChar(u'\n'));
    pending_.reset();
    setPlainText(s);
}

void MemoEdit::Clear() {
    pending_.reset();
    clear();
    SetModified(false);
}

bool MemoEdit::Modified() const {
    return document()->isModified();
}

void MemoEdit::SetModified(bool modified) {
    document()->setModified(modified);
}

namespace {

// Characters of a text stretch: a pair of UTF-16 surrogates is one character.
int CharCount(const QString& text, int from, int to) {
    int count = 0;
    for (int i = qMax(0, from); i < to && i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > from && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

// The UTF-16 index reached by going count characters from `from`, at most to `limit`.
int AdvanceChars(const QString& text, int from, int count, int limit) {
    int i = from;
    while (count > 0 && i < limit) {
        ++i;
        if (i < limit && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) ++i;
        --count;
    }
    return qMin(i, limit);
}

// The display line within its block that holds a position of the block.
QTextLine LineAt(const QTextBlock& block, int positionInBlock) {
    QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) return QTextLine();
    return layout->lineForTextPosition(positionInBlock);
}

}  // namespace

void MemoEdit::LayOutAll() const {
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Asking for a block's geometry lays it out when it is not.
        layout->blockBoundingRect(block);
    }
}

int MemoEdit::CaretDisplayLine() const {
    if (pending_ && pending_->caretLine) return *pending_->caretLine;
    LayOutAll();
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    QTextLine line = LineAt(block, cursor.positionInBlock());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

int MemoEdit::CaretColumn() const {
    if (pending_ && pending_->caretColumn) return *pending_->caretColumn;
    LayOutAll();
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    QTextLine line = LineAt(block, cursor.positionInBlock());
    const int start = line.isValid() ? line.textStart() : 0;
    return CharCount(block.text(), start, cursor.positionInBlock());
}

int MemoEdit::TopDisplayLine() const {
    if (pending_ && pending_->topLine) return *pending_->topLine;
    LayOutAll();
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid()) return 0;
    // The first visible block may be scrolled part of the way out at the top: the first line
    // shown is the first of its lines that does not begin above the viewport.
    const qreal blockTop = blockBoundingGeometry(block).translated(contentOffset()).top();
    int inBlock = 0;
    if (QTextLayout* layout = block.layout()) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (blockTop + layout->lineAt(i).y() > -0.5) {
                inBlock = i;
                break;
            }
        }
    }
    return block.firstLineNumber() + inBlock;
}

int MemoEdit::CaretOffset() const {
    QTextCursor cursor = textCursor();
    int offset = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && block != cursor.block();
         block = block.next()) {
        offset += CharCount(block.text(), 0, static_cast<int>(block.text().size())) + 2;
    }
    return offset + CharCount(cursor.block().text(), 0, cursor.positionInBlock());
}

std::pair<QTextBlock, int> MemoEdit::BlockOfDisplayLine(int line) const {
    LayOutAll();
    QTextBlock block = document()->findBlockByLineNumber(qMax(0, line));
    if (!block.isValid()) block = document()->lastBlock();
    const int count = qMax(1, block.lineCount());
    return {block, qBound(0, line - block.firstLineNumber(), count - 1)};
}

void MemoEdit::SetCaretDisplayLine(int line) {
    auto [block, inBlock] = BlockOfDisplayLine(line);
    int position = 0;
    if (QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > inBlock) {
        position = layout->lineAt(inBlock).textStart();
    }
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + position);
    setTextCursor(cursor);
}

void MemoEdit::SetCaretColumn(int column) {
    LayOutAll();
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    int start = 0;
    int end = static_cast<int>(block.text().size());
    QTextLine line = LineAt(block, cursor.positionInBlock());
    if (line.isValid()) {
        start = line.textStart();
        end = start + line.textLength();
        // A wrapped line ends where the next one begins; only the block's last line may hold
        // the caret after its last character.
        if (line.lineNumber() < block.layout()->lineCount() - 1) end = qMax(start, end - 1);
    }
    const int at = AdvanceChars(block.text(), start, qMax(0, column), end);
    cursor.setPosition(block.position() + at);
    setTextCursor(cursor);
}

void MemoEdit::SetTopDisplayLine(int line) {
    LayOutAll();
    // The scroll range follows the line counts only once it is told they changed.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
    verticalScrollBar()->setValue(qMax(0, line));
}

void MemoEdit::SetCaretOffset(int offset) {
    int left = qMax(0, offset);
    QTextBlock block = document()->begin();
    while (block.isValid()) {
        const int chars = CharCount(block.text(), 0, static_cast<int>(block.text().size()));
        if (left <= chars || !block.next().isValid()) {
            const int at =
                AdvanceChars(block.text(), 0, left, static_cast<int>(block.text().size()));
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + at);
            setTextCursor(cursor);
            return;
        }
        // An offset inside a paragraph end puts the caret at the start of the next paragraph.
        left = qMax(0, left - chars - 2);
        block = block.next();
    }
}

void MemoEdit::RestorePositions(const Positions& positions) {
    pending_ = positions;
    ApplyPending();
}

void MemoEdit::ApplyPending() {
    if (!pending_) return;
    const Positions positions = *pending_;
    applying_ = true;
    if (positions.caretLine) SetCaretDisplayLine(*positions.caretLine);
    if (positions.caretColumn) SetCaretColumn(*positions.caretColumn);
    if (positions.topLine) SetTopDisplayLine(*positions.topLine);
    ensureCursorVisible();
    applying_ = false;
}

void MemoEdit::DropPending() {
    if (!applying_) pending_.reset();
}

void MemoEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    ApplyPending();
}

void MemoEdit::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    ApplyPending();
}

namespace {

// The bookmark number of a digit key, also as a shifted digit arrives on a US keyboard.
std::optional<int> BookmarkDigit(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    static constexpr int kShifted[] = {Qt::Key_ParenRight,  Qt::Key_Exclam,    Qt::Key_At,
                                       Qt::Key_NumberSign,  Qt::Key_Dollar,    Qt::Key_Percent,
                                       Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                       Qt::Key_ParenLeft};
    for (int n = 0; n < 10; ++n) {
        if (kShifted[n] == key) return n;
    }
    return std::nullopt;
}

}  // namespace

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    DropPending();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const std::optional<int> digit = BookmarkDigit(event->key());
    if (digit && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Ctrl+Shift+n toggles bookmark n on the caret's display line.
        const common::Bookmarks before = bookmarks_;
        ToggleBookmark(CaretDisplayLine(), *digit);
        if (bookmarks_ != before) {
            SetModified(true);
            viewport()->update();
        }
        return;
    }
    if (digit && mods == Qt::ControlModifier) {
        // Ctrl+n goes to bookmark n.
        if (const auto& line = bookmarks_[static_cast<std::size_t>(*digit)]) {
            SetCaretDisplayLine(*line);
            ensureCursorVisible();
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::mousePressEvent(QMouseEvent* event) {
    DropPending();
    QPlainTextEdit::mousePressEvent(event);
}

void MemoEdit::wheelEvent(QWheelEvent* event) {
    DropPending();
    QPlainTextEdit::wheelEvent(event);
}

void MemoEdit::ToggleBookmark(int line, int number) {
    if (number < 0 || number >= static_cast<int>(bookmarks_.size())) return;
    auto& slot = bookmarks_[static_cast<std::size_t>(number)];
    if (slot == line) {
        slot.reset();
        return;
    }
    for (const auto& other : bookmarks_) {
        if (other == line) return;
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

void MemoEdit::SetHighlightColors(const QColor& text, const QColor& back) {
    highlightText_ = text;
    highlightBack_ = back;
}

void MemoEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // A pop-up menu of the editor takes the focus only for a moment; a box or dialog shown
    // in front of the window belongs to a command that is running (or to a save that has
    // just failed), which has saved what it needs.
    if (event->reason() != Qt::PopupFocusReason && QApplication::activeModalWidget() == nullptr)
        emit exited();
}
