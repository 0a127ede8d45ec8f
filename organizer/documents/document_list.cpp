#include "organizer/documents/document_list.h"

#include "platform/stored_text.h"

namespace {
constexpr int kImageIndexRole = Qt::UserRole + 1;
constexpr int kRowIdRole = Qt::UserRole + 2;
int lastRowId = 0;
}  // namespace

std::string GetListColumn(const QTreeWidget& view, int row, int column) {
    if (row < 0 || row >= view.topLevelItemCount() || column < 0 || column >= kListColumns) {
        return std::string();
    }
    return platform::StoredText(*view.topLevelItem(row), column);
}

void SetListColumn(QTreeWidget& view, int row, int column, const std::string& text) {
    if (row < 0 || row >= view.topLevelItemCount() || column < 0 || column >= kListColumns) {
        return;
    }
    platform::SetStoredText(*view.topLevelItem(row), column, text);
}

QTreeWidgetItem* AddListRow(QTreeWidget& view, const std::vector<std::string>& cells,
                            int imageIndex) {
    auto* item = new QTreeWidgetItem(&view);
    for (std::size_t i = 0; i < cells.size() && i < kListColumns; ++i) {
        platform::SetStoredText(*item, static_cast<int>(i), cells[i]);
    }
    item->setData(kNameColumn, kImageIndexRole, imageIndex);
    item->setData(kNameColumn, kRowIdRole, ++lastRowId);
    return item;
}

int ListRowImageIndex(const QTreeWidgetItem& row) {
    return row.data(kNameColumn, kImageIndexRole).toInt();
}

int ListRowId(const QTreeWidgetItem& row) {
    return row.data(kNameColumn, kRowIdRole).toInt();
}

std::string ListRowText(const QTreeWidget& view, int row) {
    if (row < 0 || row >= view.topLevelItemCount()) return std::string();
    std::string text;
    for (int column = 0; column < kListColumns; ++column) {
        if (column > 0) text += '\t';
        text += GetListColumn(view, row, column);
    }
    return text;
}

int CurrentListRow(const QTreeWidget& view) {
    // With one row selected, that row is the current one, even where the view's own current
    // item was left on a row that a Ctrl+click deselected.
    const QList<QTreeWidgetItem*> selected = view.selectedItems();
    if (selected.size() == 1) return view.indexOfTopLevelItem(selected.front());
    QTreeWidgetItem* item = view.currentItem();
    return item == nullptr ? -1 : view.indexOfTopLevelItem(item);
}
