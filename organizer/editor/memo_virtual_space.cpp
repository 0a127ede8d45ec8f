// The caret beyond the end of a paragraph: where a click or Up and Down put it, how it is
// drawn and moved there, and the blanks that typing there puts in first.
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>

#include "organizer/editor/memo_edit.h"

qreal MemoEdit::BlankWidth() const {
    return QFontMetricsF(document()->defaultFont()).horizontalAdvance(QLatin1Char(' '));
}

qreal MemoEdit::CaretX() const {
    return cursorRect().x() + virtualColumns_ * BlankWidth();
}

int MemoEdit::ColumnsBeyondEnd(const QTextCursor& cursor, qreal x) const {
    const QTextBlock block = cursor.block();
    if (cursor.hasSelection() || cursor.positionInBlock() != block.length() - 1) return 0;
    const QTextLayout* layout = block.layout();
    // Only the last display line of a paragraph ends where the paragraph does; a wrapped
    // line goes on in the next one.
    if (layout != nullptr && layout->lineCount() > 0 &&
        layout->lineForTextPosition(cursor.positionInBlock()).lineNumber() !=
            layout->lineCount() - 1) {
        return 0;
    }
    const qreal blank = BlankWidth();
    if (blank <= 0) return 0;
    const qreal end = cursorRect(cursor).x();
    // The caret stays inside the width the text wraps at.
    const qreal widest = viewport()->width() - cursorWidth() - end;
    const qreal beyond = qMin(x - end, widest);
    return beyond > 0 ? static_cast<int>(std::floor(beyond / blank + 0.5)) : 0;
}

void MemoEdit::SetVirtualColumns(int columns) {
    columns = qMax(0, columns);
    if (columns == virtualColumns_) return;
    virtualColumns_ = columns;
    // The text edit's own caret would stand at the line's end; this one is drawn instead.
    setCursorWidth(columns > 0 ? 0 : kCaretWidth);
    viewport()->update();
    emit selMoved();
}

void MemoEdit::PlaceCaretAt(const QPoint& at) {
    const QTextCursor cursor = cursorForPosition(at);
    setTextCursor(cursor);
    SetVirtualColumns(ColumnsBeyondEnd(cursor, at.x()));
}

void MemoEdit::PutCaretBeyondEnd(const QPoint& at) {
    SetVirtualColumns(ColumnsBeyondEnd(textCursor(), at.x()));
}

void MemoEdit::FillVirtualSpace() {
    if (virtualColumns_ == 0) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(QString(virtualColumns_, QLatin1Char(' ')));
    setTextCursor(cursor);
    SetVirtualColumns(0);
}

void MemoEdit::InsertText(const QString& text) {
    CheckedEdit([&] { InsertTextNow(text); });
}

void MemoEdit::InsertTextNow(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    FillVirtualSpace();
    QTextCursor at = textCursor();
    at.insertText(text);
    cursor.endEditBlock();
    setTextCursor(at);
    ensureCursorVisible();
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    FillVirtualSpace();
    QPlainTextEdit::insertFromMimeData(source);
    cursor.endEditBlock();
}

namespace {

// Keys that leave the place beyond the line's end: they move the caret or split the line.
bool LeavesVirtualSpace(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Escape:
            return true;
        default:
            return false;
    }
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

}  // namespace

bool MemoEdit::VirtualSpaceKey(QKeyEvent* event) {
    const int key = event->key();
    if (IsModifierKey(key)) return false;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        // Up and Down keep the caret's x, also beyond the end of a shorter line.
        QTextCursor cursor = textCursor();
        const qreal left = BlockBox(cursor.block()).left();
        const qreal goal = goalX_.value_or(CaretX() - left);
        cursor.clearSelection();
        cursor.setVerticalMovementX(qRound(goal));
        if (!cursor.movePosition(key == Qt::Key_Up ? QTextCursor::Up : QTextCursor::Down)) {
            return true;
        }
        setTextCursor(cursor);
        SetVirtualColumns(ColumnsBeyondEnd(cursor, goal + BlockBox(cursor.block()).left()));
        goalX_ = goal;
        ensureCursorVisible();
        return true;
    }
    goalX_.reset();
    if (virtualColumns_ == 0) return false;
    if ((key == Qt::Key_Left || key == Qt::Key_Backspace) && mods == Qt::NoModifier) {
        // Beyond the line's end there is nothing to delete: the caret goes one blank back.
        SetVirtualColumns(virtualColumns_ - 1);
        return true;
    }
    if (LeavesVirtualSpace(key)) SetVirtualColumns(0);
    return false;
}

void MemoEdit::DrawVirtualCaret(QPainter& painter) const {
    if (virtualColumns_ == 0 || !hasFocus()) return;
    const QRect line = cursorRect();
    const qreal width = overwriteMode() ? BlankWidth() : kCaretWidth;
    painter.fillRect(QRectF(CaretX(), line.top(), width, line.height()), palette().text());
}
