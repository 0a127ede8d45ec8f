/*
 * Fills and reads the document list of a tree widget, where each row made here carries its
 * DocumentRow values beside the texts formatted from them. Adding or setting a row goes through
 * Show, which replaces both together. The readers reach the values through ItemOf, which tells
 * these rows from other items by their type. A row's position can shift when others are removed or
 * sorted, while its id stays with it.
 */
#include "organizer/documents/document_list.h"

#include "common/text_decoding.h"
#include "platform/stored_text.h"

namespace {

constexpr int kDocumentRowType = QTreeWidgetItem::UserType + 1;
// Counted up before use, so the first id is 1 and 0 stays free to mean no document row. The
// counter is shared by all lists, so ids differ between them too.
int lastRowId = 0;

// A row of the list: the values, and the texts shown for them.
class DocumentListItem : public QTreeWidgetItem {
  public:
    DocumentListItem(QTreeWidget& view, DocumentRow values, const common::DateTimeTextFormat& shown)
        : QTreeWidgetItem(&view, kDocumentRowType), id_(++lastRowId) {
        Show(std::move(values), shown);
    }

    const DocumentRow& Values() const { return values_; }
    int Id() const { return id_; }

    void Show(DocumentRow values, const common::DateTimeTextFormat& shown) {
        values_ = std::move(values);
        auto date = [&](const std::optional<common::DateTime>& value) {
            // A missing date shows as one blank, whereas a missing reminder below shows as empty
            // text.
            return value ? shown.Format(*value) : std::string(" ");
        };
        platform::SetStoredText(*this, kNameColumn, values_.name);
        setText(kReminderColumn,
                common::TextFromBytes(values_.reminder ? shown.FormatWithTime(*values_.reminder)
                                                       : std::string()));
        setText(kModifiedColumn, common::TextFromBytes(date(values_.modified)));
        setText(kCreatedColumn, common::TextFromBytes(date(values_.created)));
    }

  private:
    DocumentRow values_;
    int id_;
};

// The type check is what makes the static_cast valid; a null item or one of another type gives
// null.
const DocumentListItem* ItemOf(const QTreeWidgetItem* item) {
    if (item == nullptr || item->type() != kDocumentRowType) return nullptr;
    return static_cast<const DocumentListItem*>(item);
}

}  // namespace

QTreeWidgetItem* AddListRow(QTreeWidget& view, DocumentRow values,
                            const common::DateTimeTextFormat& shown) {
    return new DocumentListItem(view, std::move(values), shown);
}

const DocumentRow* ListRow(const QTreeWidget& view, int row) {
    if (row < 0 || row >= view.topLevelItemCount()) return nullptr;
    const DocumentListItem* item = ItemOf(view.topLevelItem(row));
    return item == nullptr ? nullptr : &item->Values();
}

// The reference points into the row itself and ends with it. Other items share one default row,
// static so that it outlives the call.
const DocumentRow& ListRowValues(const QTreeWidgetItem& item) {
    static const DocumentRow kNone;
    const DocumentListItem* row = ItemOf(&item);
    return row == nullptr ? kNone : row->Values();
}

void SetListRow(QTreeWidget& view, int row, DocumentRow values,
                const common::DateTimeTextFormat& shown) {
    if (row < 0 || row >= view.topLevelItemCount()) return;
    QTreeWidgetItem* item = view.topLevelItem(row);
    if (item->type() != kDocumentRowType) return;
    static_cast<DocumentListItem*>(item)->Show(std::move(values), shown);
}

std::string GetListColumn(const QTreeWidget& view, int row, int column) {
    if (row < 0 || row >= view.topLevelItemCount() || column < 0 || column >= kListColumns) {
        return std::string();
    }
    // The name comes from the row's values, not from the shown text, so it is the name the row was
    // given. The other columns give their cell text.
    if (column == kNameColumn) {
        if (const DocumentRow* values = ListRow(view, row)) return values->name;
    }
    return platform::StoredText(*view.topLevelItem(row), column);
}

int ListRowImageIndex(const QTreeWidgetItem& row) {
    return ListRowValues(row).imageIndex;
}

int ListRowId(const QTreeWidgetItem& row) {
    const DocumentListItem* item = ItemOf(&row);
    return item == nullptr ? 0 : item->Id();
}

std::string ListRowText(const QTreeWidget& view, int row) {
    if (row < 0 || row >= view.topLevelItemCount()) return std::string();
    std::string text;
    for (int column = 0; column < kListColumns; ++column) {
        // Five columns always give four tabs, even where cells are empty.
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
    // Reached with no row or several rows selected; -1 when the view has no current item either.
    return item == nullptr ? -1 : view.indexOfTopLevelItem(item);
}
