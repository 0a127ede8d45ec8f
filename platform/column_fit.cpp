/*
 * Measures a column by the list's own style and fonts and returns the widest of the caption, the
 * cell texts and the caller's minimum.
 */
#include "platform/column_fit.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace platform {

int FittedColumnWidth(const QTreeView& list, int column, const QStringList& cells, int least) {
    const QStyle* style = list.style();
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &list);
    const int caption =
        list.header()->fontMetrics().horizontalAdvance(
            list.model() != nullptr ? list.model()->headerData(column, Qt::Horizontal).toString()
                                    : QString()) +
        style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &list) + 2 * headerMargin;
    // A cell has the item's margins on both sides, and the first column the tree's indent.
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    int text = 0;
    for (const QString& cell : cells) {
        text = std::max(text, list.fontMetrics().horizontalAdvance(cell));
    }
    // One average character of slack is added, even when there are no cells.
    text += cellMargin + list.fontMetrics().averageCharWidth();
    if (column == 0 && list.rootIsDecorated()) text += list.indentation();
    // With least 40, a caption of 70 and text of 55, the column gets 70 pixels.
    return std::max({least, caption, text});
}

}  // namespace platform
