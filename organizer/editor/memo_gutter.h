// The strip left of the editor: the number of each display line shown beside it and the
// bookmarks set on those lines.
#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

class MemoEdit;

class MemoGutter : public QWidget {
    Q_OBJECT

  public:
    explicit MemoGutter(QWidget* parent = nullptr);

    // The editor whose lines are shown; the gutter repaints as it scrolls or changes.
    void SetMemo(MemoEdit* memo);

    // What is drawn: each visible display line (counted from 1) with its top in the gutter's
    // coordinates and the bookmark it carries (-1 for none). Asked when the gutter paints,
    // never while the editor is at work on its text.
    struct Row {
        int number = 0;
        int top = 0;
        int bookmark = -1;
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> VisibleRows() const;

    // The width that shows `number` whole beside a bookmark's square.
    int WidthFor(int number) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Widens the strip for the largest number painted (narrows it again, down to its laid-out
    // width, when the numbers get shorter).
    void FitNumbers(const std::vector<Row>& rows);

    QPointer<MemoEdit> memo_;
    int minimumWidth_ = 0;
};
