#include "organizer/editor/memo_gutter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

#include "organizer/editor/memo_edit.h"

MemoGutter::MemoGutter(QWidget* parent) : QWidget(parent) {
    setFont(QFont("Arial", 9));
}

void MemoGutter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The width it was laid out with is the least it takes.
    if (minimumWidth_ == 0) minimumWidth_ = width();
}

void MemoGutter::SetMemo(MemoEdit* memo) {
    memo_ = memo;
    // The editor tells of every change of what it shows, also while it lays out or styles a
    // paragraph: the gutter only asks to be painted then, and reads the rows when it paints.
    // So nothing the editor does inside its own work can lead back into it from here.
    connect(memo, &QPlainTextEdit::updateRequest, this, [this] { update(); });
    connect(memo, &MemoEdit::selMoved, this, [this] { update(); });
}

int MemoGutter::WidthFor(int number) const {
    // The number right-aligned with a little room after it, and room before it for the square
    // of a bookmark, which must not cover its first digit.
    const QFontMetrics metrics = fontMetrics();
    return metrics.horizontalAdvance(QString::number(number)) + 3 + metrics.height();
}

void MemoGutter::FitNumbers(const std::vector<Row>& rows) {
    int largest = 1;
    for (const Row& row : rows) largest = std::max(largest, row.number);
    const int wanted = std::max(minimumWidth_, WidthFor(largest));
    if (wanted == width()) return;
    // Not while painting: the new width is taken once the paint is over, and the numbers
    // are painted again in it.
    QMetaObject::invokeMethod(
        this,
        [this, wanted] {
            if (wanted != width()) setFixedWidth(wanted);
        },
        Qt::QueuedConnection);
}

std::vector<MemoGutter::Row> MemoGutter::VisibleRows() const {
    std::vector<Row> rows;
    if (!memo_) return rows;
    const common::Bookmarks& marks = memo_->Bookmarks();
    // The editor's viewport starts below its frame; the gutter lines up with the text.
    const int shift =
        memo_->viewport()->mapTo(window(), QPoint(0, 0)).y() - mapTo(window(), QPoint(0, 0)).y();
    for (const MemoEdit::ShownLine& line : memo_->ShownLines()) {
        Row row;
        row.number = line.number + 1;
        row.top = line.top + shift;
        for (std::size_t n = 0; n < marks.size(); ++n) {
            if (marks[n] == line.number) row.bookmark = static_cast<int>(n);
        }
        rows.push_back(row);
    }
    return rows;
}

void MemoGutter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!memo_) return;
    const int height = fontMetrics().height();
    const std::vector<Row> rows = VisibleRows();
    for (const Row& row : rows) {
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
    FitNumbers(rows);
}
