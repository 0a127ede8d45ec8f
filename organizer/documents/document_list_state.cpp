/*
 * Turns the selection over the document list into row numbers, names and values, and passes
 * changes on as signals. CurrentRow settles which row counts as current, and the lookups of its
 * values and name build on it, as SelectedNames does on SelectedRows. Rows are looked up at each
 * call, so a sort needs no update here.
 */
#include "organizer/documents/document_list_state.h"

#include <algorithm>

// selection_ is both a member and a child of this object: as a member it is destroyed first and
// leaves the child list, so it is not deleted twice.
DocumentListState::DocumentListState(DocumentListModel& model, OpenDocument& open, QObject* parent)
    : QObject(parent), model_(model), open_(open), selection_(&model, this) {
    QObject::connect(&selection_, &QItemSelectionModel::selectionChanged, this,
                     [this] { emit selectionChanged(); });
}

int DocumentListState::CurrentRow() const {
    // With one row selected, that row is the current one, even where the selection's own
    // current row was left on a row that a Ctrl+click deselected.
    if (selection_.hasSelection()) {
        // With rows 2 and 5 selected and 5 current, deselecting 5 leaves one selected row, so the
        // answer is 2.
        const QModelIndexList selected = selection_.selectedRows();
        if (selected.size() == 1) return selected.front().row();
    }
    const QModelIndex current = selection_.currentIndex();
    return current.isValid() ? current.row() : -1;
}

const DocumentRow* DocumentListState::CurrentValues() const {
    return model_.Row(CurrentRow());
}

std::string DocumentListState::CurrentName() const {
    return model_.Cell(CurrentRow(), kNameColumn);
}

int DocumentListState::SelectedCount() const {
    if (!selection_.hasSelection()) return 0;
    return static_cast<int>(selection_.selectedRows().size());
}

std::vector<int> DocumentListState::SelectedRows() const {
    std::vector<int> rows;
    if (!selection_.hasSelection()) return rows;
    const QModelIndexList selected = selection_.selectedRows();
    rows.reserve(static_cast<std::size_t>(selected.size()));
    for (const QModelIndex& index : selected) rows.push_back(index.row());
    // selectedRows() promises no order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> DocumentListState::SelectedNames() const {
    std::vector<std::string> names;
    for (int row : SelectedRows()) names.push_back(model_.Cell(row, kNameColumn));
    return names;
}

void DocumentListState::SelectOnly(int row) {
    // The index of a missing row is invalid, and ClearAndSelect with it would empty the selection.
    if (model_.Row(row) == nullptr) return;
    selection_.setCurrentIndex(model_.index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DocumentListState::SetSelected(int row, bool selected) {
    if (model_.Row(row) == nullptr) return;
    selection_.select(model_.index(row, 0),
                      (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                          QItemSelectionModel::Rows);
}

void DocumentListState::SetListedCategory(std::optional<std::string> path) {
    // Listing the same path again is silent, but an empty path still differs from none. The path
    // is stored before the signal, so receivers read the new one.
    if (path == listedCategory_) return;
    listedCategory_ = std::move(path);
    emit listedCategoryChanged();
}

void DocumentListState::DropFiles(const std::vector<std::string>& fileNames) {
    emit filesDropped(fileNames);
}

void DocumentListState::DragRows() {
    emit rowsDragged();
}
