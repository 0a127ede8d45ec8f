/*
 * Holds the document list's rows as a table model: values and an id per row, with the cell texts
 * formatted on request. Views read through data and headerData, while the program adds, replaces,
 * removes and sorts rows by number. Each change is announced with the signals Qt expects, so that
 * selections and current rows stay in step. Row numbers move with removals and sorting; the id
 * stays with its row, and RowOfId leads back from it to the present number.
 */
#include "organizer/documents/document_list_model.h"

#include <algorithm>

#include "common/text_decoding.h"
#include "organizer/documents/document_row_order.h"

DocumentListModel::DocumentListModel(const common::DateTimeTextFormat& shown, QObject* parent)
    : QAbstractTableModel(parent),
      shown_(shown),
      captions_{QStringLiteral("Document Name"), QStringLiteral("Reminder Date"),
                QStringLiteral("Last Modified"), QStringLiteral("Date Created"),
                QStringLiteral(" ")} {}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kListColumns;
}

QString DocumentListModel::CellText(const DocumentRow& values, int column) const {
    auto date = [&](const std::optional<common::DateTime>& value) {
        return common::TextFromBytes(value ? shown_.Format(*value) : std::string(" "));
    };
    switch (column) {
        case kNameColumn:
            return common::TextFromBytes(values.name);
        case kReminderColumn:
            return values.reminder ? common::TextFromBytes(shown_.FormatWithTime(*values.reminder))
                                   : QString();
        case kModifiedColumn:
            return date(values.modified);
        case kCreatedColumn:
            return date(values.created);
        default:
            return QString();  // the spare column
    }
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    const DocumentRow* values = Row(index.row());
    if (values == nullptr) return QVariant();
    return CellText(*values, index.column());
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumns ||
        role != Qt::DisplayRole) {
        // Row headers and other roles keep Qt's defaults, which number the rows from 1.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return captions_[static_cast<std::size_t>(section)];
}

bool DocumentListModel::setHeaderData(int section, Qt::Orientation orientation,
                                      const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumns ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return false;
    }
    captions_[static_cast<std::size_t>(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags DocumentListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Dragged as a whole selection, to a category of the tree.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

const DocumentRow* DocumentListModel::Row(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return &rows_[static_cast<std::size_t>(row)].values;
}

int DocumentListModel::RowId(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    return rows_[static_cast<std::size_t>(row)].id;
}

int DocumentListModel::RowOfId(int id) const {
    // RowId answers 0 for a row that does not exist, so 0 must not find one.
    if (id == 0) return -1;
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [id](const Entry& e) { return e.id == id; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int DocumentListModel::AddRow(DocumentRow values) {
    std::vector<DocumentRow> one;
    one.push_back(std::move(values));
    AddRows(std::move(one));
    return rowCount() - 1;
}

void DocumentListModel::AddRows(std::vector<DocumentRow> values) {
    // An empty insertion would announce a last row before the first, which Qt does not allow.
    if (values.empty()) return;
    const int first = rowCount();
    // Both ends are inclusive: two rows added to three are announced as 3 to 4.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(values.size()) - 1);
    rows_.reserve(rows_.size() + values.size());
    for (DocumentRow& row : values) rows_.push_back({std::move(row), ++lastId_});
    endInsertRows();
}

void DocumentListModel::SetRow(int row, DocumentRow values) {
    if (row < 0 || row >= rowCount()) return;
    // Only the values are replaced; the id stays, so whoever remembers the row by id still finds
    // it.
    rows_[static_cast<std::size_t>(row)].values = std::move(values);
    emit dataChanged(index(row, 0), index(row, kListColumns - 1));
}

// Accepts row numbers in any order, with duplicates or out of range. With 8 rows, {5, 2, 1, 5, 9}
// becomes {1, 2, 5}, removed as 5 alone and then 1 to 2. Working from the end keeps the smaller
// numbers valid.
void DocumentListModel::RemoveRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int row) { return row < 0 || row >= rowCount(); }),
               rows.end());
    // From the end, one removal per run of neighbouring rows.
    while (!rows.empty()) {
        const int last = rows.back();
        int first = last;
        rows.pop_back();
        while (!rows.empty() && rows.back() == first - 1) {
            first = rows.back();
            rows.pop_back();
        }
        beginRemoveRows(QModelIndex(), first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
    }
}

void DocumentListModel::Clear() {
    beginResetModel();
    // The id counter is not reset, so an id remembered from before does not match a row added
    // later.
    rows_.clear();
    endResetModel();
}

std::string DocumentListModel::Cell(int row, int column) const {
    const DocumentRow* values = Row(row);
    if (values == nullptr || column < 0 || column >= kListColumns) return std::string();
    // The name is returned as stored, without the conversion CellText makes for display.
    if (column == kNameColumn) return values->name;
    return CellText(*values, column).toStdString();
}

std::string DocumentListModel::RowText(int row) const {
    if (Row(row) == nullptr) return std::string();
    std::string text;
    for (int column = 0; column < kListColumns; ++column) {
        if (column > 0) text += '\t';
        text += Cell(row, column);
    }
    return text;
}

// Place i of the result takes old row order[i], and newRow is the inverse that moves the
// persistent indexes. For order {2, 0, 1}, old row 2 goes to 0, row 0 to 1 and row 1 to 2. The
// order must hold every row exactly once, since a row left out would be lost.
void DocumentListModel::Sort(int column, bool ascending) {
    std::vector<const DocumentRow*> values;
    values.reserve(rows_.size());
    for (const Entry& entry : rows_) values.push_back(&entry.values);
    // Computed before any entry is moved, because the pointers in values lead into rows_.
    const std::vector<std::size_t> order = SortedRowOrder(values, column, ascending, shown_);
    // Must come before the rows move: views use this signal to save their state as persistent
    // indexes, which are remapped below.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Entry> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRow(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRow[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(sorted);
    // The views' current row and selection are held as persistent indexes: they move along.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        to.append(this->index(newRow[static_cast<std::size_t>(index.row())], index.column()));
    }
    // Has to precede layoutChanged, on which views read their persistent indexes again.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::string GetListColumn(const DocumentListModel& list, int row, int column) {
    return list.Cell(row, column);
}
