/*
 * Reads and writes the document list's cells as text, addressing rows by their top-level position.
 * Reads outside the list give an empty string and writes there do nothing.
 */
#include "organizer/document_list.h"

namespace {
constexpr int kImageIndexRole = Qt::UserRole + 1;
}

std::string GetListColumn(const QTreeWidget& view, int row, int column) {
    if (row < 0 || row >= view.topLevelItemCount() || column < 0 || column >= kListColumns) {
        return std::string();
    }
    return view.topLevelItem(row)->text(column).toStdString();
}

void SetListColumn(QTreeWidget& view, int row, int column, const std::string& text) {
    if (row < 0 || row >= view.topLevelItemCount() || column < 0 || column >= kListColumns) {
        return;
    }
    view.topLevelItem(row)->setText(column, QString::fromStdString(text));
}

QTreeWidgetItem* AddListRow(QTreeWidget& view, const std::vector<std::string>& cells,
                            int imageIndex) {
    auto* item = new QTreeWidgetItem(&view);
    // Cells past kListColumns are dropped, and columns without a cell stay empty.
    for (std::size_t i = 0; i < cells.size() && i < kListColumns; ++i) {
        item->setText(static_cast<int>(i), QString::fromStdString(cells[i]));
    }
    // Kept under a role of its own, so the number is never drawn as text or icon.
    item->setData(kNameColumn, kImageIndexRole, imageIndex);
    return item;
}

int ListRowImageIndex(const QTreeWidgetItem& row) {
    return row.data(kNameColumn, kImageIndexRole).toInt();
}

int CurrentListRow(const QTreeWidget& view) {
    QTreeWidgetItem* item = view.currentItem();
    // -1 means no row; the range checks above accept it.
    return item == nullptr ? -1 : view.indexOfTopLevelItem(item);
}
