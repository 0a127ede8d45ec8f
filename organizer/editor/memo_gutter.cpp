#include "organizer/editor/memo_gutter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "organizer/editor/memo_edit.h"

MemoGutter::MemoGutter(QWidget* parent) : QWidget(parent) {
    setFont(QFont("Arial", 9));
}

void MemoGutter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The width it was laid out with is the least it takes.
    if (minimumWidth_ == 0) minimumWidth_ = width();
    FitNumbers();
}

void MemoGutter::SetMemo(MemoEdit* memo) {
    memo_ = memo;
    connect(memo, &QPlainTextEdit::updateRequest, this, [this] {
        FitNumbers();
        update();
    });
    connect(memo, &MemoEdit::selMoved, this, [this] { update(); });
}

int MemoGutter::WidthFor(int number) const {
    // The number right-aligned with a little room after it, and room before it for the square
    // of a bookmark, which must not cover its first digit.
    const QFontMetrics metrics = fontMetrics();
    return metrics.horizontalAdvance(QString::number(number)) + 3 + metrics.height();
}

void MemoGutter::FitNumbers() {
    if (!memo_ || isHidden()) return;
    int largest = 1;
    for (const Row& row : VisibleRows()) largest = std::max(largest, row.number);
    const int wanted = std::max(minimumWidth_, WidthFor(largest));
    if (wanted != width()) setFixedWidth(wanted);
}

std::vector<MemoGutter::Row> MemoGutter::VisibleRows() const {
    std::vector<Row> rows;
    if (!memo_) return rows;
    memo_->PrepareShown();
    const common::Bookmarks& marks = memo_->Bookmarks();
    // The editor's viewport starts below its frame; the gutter lines up with the text.
    const int shift =
        memo_->viewport()->mapTo(window(), QPoint(0, 0)).y() - mapTo(window(), QPoint(0, 0)).y();
    const int bottom = memo_->viewport()->height();
    for (QTextBlock block = memo_->FirstVisibleBlock(); block.isValid() && block.isVisible();
         block = block.next()) {
        const QRectF box = memo_->BlockBox(block);
        if (box.top() > bottom) break;
        const QTextLayout* layout = block.layout();
        const int lines = layout != nullptr ? layout->lineCount() : 0;
        for (int i = 0; i < qMax(1, lines); ++i) {
            const qreal y = box.top() + (i < lines ? layout->lineAt(i).y() : 0);
            if (y > bottom) break;
            if (y + (i < lines ? layout->lineAt(i).height() : 0) < 0) continue;
            Row row;
            row.number = block.firstLineNumber() + i + 1;
            row.top = static_cast<int>(y) + shift;
            for (std::size_t n = 0; n < marks.size(); ++n) {
                if (marks[n] == row.number - 1) row.bookmark = static_cast<int>(n);
            }
            rows.push_back(row);
        }
    }
    return rows;
}

void MemoGutter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!memo_) return;
    const int height = fontMetrics().height();
    for (const Row& row : VisibleRows()) {
        const QRect box(0, row.top, width() - 3, height);
        if (row.bookmark >= 0) {
            // A bookmark shows as its digit on a marked square at the left.
            const QRect mark(1, row.top + 1, height - 2, height - 2);
            painter.fillRect(mark, QColor(0, 128, 0));
            painter.setPen(Qt::white);
            painter.drawText(mark, Qt::AlignCenter, QString::number(row.bookmark));
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(row.number));
    }
}
