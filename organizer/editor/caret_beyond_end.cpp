#include "organizer/editor/caret_beyond_end.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace {

// Keys that leave the place beyond the line's end: they move the caret or split the line.
bool LeavesBeyondEnd(int key) {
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

CaretBeyondEnd::CaretBeyondEnd(QPlainTextEdit& edit, int caretWidth)
    : QObject(&edit), edit_(edit), caretWidth_(caretWidth) {}

qreal CaretBeyondEnd::BlankWidth() const {
    return QFontMetricsF(edit_.document()->defaultFont()).horizontalAdvance(QLatin1Char(' '));
}

qreal CaretBeyondEnd::CaretX() const {
    return edit_.cursorRect().x() + columns_ * BlankWidth();
}

qreal CaretBeyondEnd::BoxLeft(const QTextBlock& block) const {
    // As the text control places its paragraphs: scrolled by the horizontal bar.
    const QScrollBar* bar = edit_.horizontalScrollBar();
    const qreal offset =
        edit_.isRightToLeft() ? bar->maximum() - bar->value() : static_cast<qreal>(bar->value());
    return edit_.document()->documentLayout()->blockBoundingRect(block).left() - offset;
}

int CaretBeyondEnd::ColumnsTo(const QTextCursor& cursor, qreal x) const {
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
    const qreal end = edit_.cursorRect(cursor).x();
    // The caret stays inside the width the text wraps at.
    const qreal widest = edit_.viewport()->width() - edit_.cursorWidth() - end;
    const qreal beyond = qMin(x - end, widest);
    return beyond > 0 ? static_cast<int>(std::floor(beyond / blank + 0.5)) : 0;
}

void CaretBeyondEnd::SetColumns(int columns) {
    columns = qMax(0, columns);
    if (columns == columns_) return;
    columns_ = columns;
    // The text control's own caret would stand at the line's end; this one is drawn instead.
    edit_.setCursorWidth(columns > 0 ? 0 : caretWidth_);
    edit_.viewport()->update();
    emit moved();
}

void CaretBeyondEnd::PlaceCaretAt(const QPoint& at) {
    const QTextCursor cursor = edit_.cursorForPosition(at);
    edit_.setTextCursor(cursor);
    SetColumns(ColumnsTo(cursor, at.x()));
}

void CaretBeyondEnd::FollowClick(const QPoint& at) {
    SetColumns(ColumnsTo(edit_.textCursor(), at.x()));
}

void CaretBeyondEnd::Fill() {
    if (columns_ == 0) return;
    QTextCursor cursor = edit_.textCursor();
    cursor.insertText(QString(columns_, QLatin1Char(' ')));
    edit_.setTextCursor(cursor);
    SetColumns(0);
}

bool CaretBeyondEnd::Key(const QKeyEvent& event) {
    const int key = event.key();
    if (IsModifierKey(key)) return false;
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        // Up and Down keep the caret's x, also beyond the end of a shorter line.
        QTextCursor cursor = edit_.textCursor();
        const qreal goal = goalX_.value_or(CaretX() - BoxLeft(cursor.block()));
        cursor.clearSelection();
        cursor.setVerticalMovementX(qRound(goal));
        if (!cursor.movePosition(key == Qt::Key_Up ? QTextCursor::Up : QTextCursor::Down)) {
            return true;
        }
        edit_.setTextCursor(cursor);
        SetColumns(ColumnsTo(cursor, goal + BoxLeft(cursor.block())));
        goalX_ = goal;
        edit_.ensureCursorVisible();
        return true;
    }
    goalX_.reset();
    if (columns_ == 0) return false;
    if ((key == Qt::Key_Left || key == Qt::Key_Backspace) && mods == Qt::NoModifier) {
        // Beyond the line's end there is nothing to delete: the caret goes one blank back.
        SetColumns(columns_ - 1);
        return true;
    }
    if (LeavesBeyondEnd(key)) SetColumns(0);
    return false;
}

void CaretBeyondEnd::Draw(QPainter& painter) const {
    if (columns_ == 0 || !edit_.hasFocus()) return;
    const QRect line = edit_.cursorRect();
    const qreal width = edit_.overwriteMode() ? BlankWidth() : caretWidth_;
    painter.fillRect(QRectF(CaretX(), line.top(), width, line.height()), edit_.palette().text());
}
