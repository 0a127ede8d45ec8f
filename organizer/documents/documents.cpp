// Documents of the main window: listing a category, opening a document in the editor and
// storing it back as a record of the document database.
#include <QApplication>
#include <QHeaderView>
#include <algorithm>

#include "common/ascii_case.h"
#include "common/convert_error.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "common/first_error.h"
#include "common/scope_exit.h"
#include "organizer/documents/document_list.h"
#include "organizer/main_form.h"
#include "platform/wait_cursor.h"
#include "ui_main_form.h"

namespace {

using common::EConvertError;

common::DateTime DateCell(const common::DateTimeTextFormat& format, const std::string& text) {
    if (auto value = format.Parse(text)) return *value;
    throw EConvertError("'" + text + "' is not a valid date and time");
}

int HeaderNumber(const std::string& line) {
    if (auto value = common::ParseHeaderInteger(line)) return *value;
    throw EConvertError("'" + line + "' is not a valid integer value");
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::string();
    std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

using platform::WaitCursor;

// Date cells compare by their values; a cell that is blank or not a date counts as 0.
common::DateTime SortValue(const common::DateTimeTextFormat& format, const std::string& cell) {
    std::string text;
    for (std::size_t i = 0; i < cell.size();) {
        if (cell.compare(i, 3, " - ") == 0) {
            text += ' ';
            i += 3;
        } else {
            text += cell[i++];
        }
    }
    if (Trimmed(text).empty()) return 0;
    return format.Parse(text).value_or(0);
}

}  // namespace

int TForm1::SelectedRowCount() const {
    return static_cast<int>(ui->PZListView->selectedItems().size());
}

bool TForm1::CurrentDocumentDamaged() const {
    return open_.IsDamaged(open_.Key());
}

std::string TForm1::ListedPath() const {
    if (listedCategory_) return *listedCategory_;
    return GetCategoryPath(SelectedCategory());
}

int TForm1::OpenRow() const {
    const QTreeWidget& list = *ui->PZListView;
    if (!open_.IsOpen()) return -1;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (ListRowId(*list.topLevelItem(i)) == open_.RowId()) return i;
    }
    return -1;
}

bool TForm1::RecordExists(const std::string& key) {
    return documents_.Exists(key);
}

void TForm1::Add_UpdateToDB(const std::string& categoryPath, int row) {
    SaveRowUnder(
        common::MakeDocumentKey(categoryPath, GetListColumn(*ui->PZListView, row, kNameColumn)),
        row);
}

void TForm1::SaveRowUnder(const std::string& key, int row) {
    QTreeWidget& list = *ui->PZListView;
    // The editor never held the text of a damaged record, so what it holds must not
    // replace that record.
    if (open_.IsDamaged(key)) throw common::EDamagedRecord();
    common::DocumentHeader header;
    header.name = GetListColumn(list, row, kNameColumn);
    const std::string reminder = GetListColumn(list, row, kReminderColumn);
    if (!Trimmed(reminder).empty()) header.reminder = DateCell(dateText_, reminder);
    header.modified = DateCell(dateText_, GetListColumn(list, row, kModifiedColumn));
    header.created = DateCell(dateText_, GetListColumn(list, row, kCreatedColumn));
    QTreeWidgetItem* item = list.topLevelItem(row);
    header.imageIndex = item != nullptr ? ListRowImageIndex(*item) : 0;
    header.caretLine = ui->MemoPad->CaretDisplayLine();
    header.caretColumn = ui->MemoPad->CaretColumn();
    header.topLine = ui->MemoPad->TopDisplayLine();
    header.bookmarks = ui->MemoPad->Bookmarks();
    const std::string record =
        common::EncodeDocumentRecord(common::BuildHeaderText(header), ui->MemoPad->Text());

    try {
        // Written to disk before it is reported: a failed write leaves the mark set, so a
        // later trigger saves again.
        documents_.Save(key, record);
        SetStatus("Document Saved.");
        ui->MemoPad->SetModified(false);
    } catch (...) {
        RefreshEditorState();
        throw;
    }
    RefreshEditorState();
}

void TForm1::MoveDocumentToDB() {
    // Always under the key the document was opened with: the current category may have
    // changed meanwhile, and its same-named document must not be written over.
    const int row = OpenRow();
    if (row >= 0) {
        SaveRowUnder(open_.Key(), row);
        return;
    }
    Add_UpdateToDB(ListedPath(), CurrentListRow(*ui->PZListView));
}

void TForm1::CheckToSaveUpdatedDocument() {
    CheckEnabled();
    if (!ui->MemoPad->Modified() || open_.saving) return;
    const int row = OpenRow();
    if (row < 0) return;
    // The editor never held a damaged record's text: there is nothing of it to save.
    if (CurrentDocumentDamaged()) return;
    open_.saving = true;
    const common::ScopeExit saved([this] { open_.saving = false; });
    SetListColumn(*ui->PZListView, row, kModifiedColumn, NowText());
    MoveDocumentToDB();
}

void TForm1::SaveBtnClick() {
    CheckToSaveUpdatedDocument();
}

void TForm1::AppDeactivate() {
    // Not from inside a database operation: the next trigger saves.
    if (!shown_ || closed_ || open_.Occupied()) return;
    CheckToSaveUpdatedDocument();
}

void TForm1::FillMemo(const std::string& text) {
    ui->MemoPad->Clear();
    ui->MemoPad->SetText(text);
    ui->MemoPad->setEnabled(true);
    ui->MemoPad->SetModified(false);
    RefreshEditorState();
}

void TForm1::LoadCurrentDocument() {
    const int row = CurrentListRow(*ui->PZListView);
    const std::string key =
        common::MakeDocumentKey(ListedPath(), GetListColumn(*ui->PZListView, row, kNameColumn));
    QTreeWidgetItem* item = ui->PZListView->topLevelItem(row);
    open_.Open(key, item != nullptr ? ListRowId(*item) : 0);
    std::string stored;
    if (listedRecord_ && item != nullptr && listedRecord_->first == ListRowId(*item)) {
        // The listing that made the row has just read this record: no second pass over the
        // database file for it.
        SetStatus("Loading Document....");
        stored = std::move(listedRecord_->second);
        listedRecord_.reset();
    } else {
        std::optional<std::string> read = documents_.Read(key);
        if (!read) return;
        SetStatus("Loading Document....");
        stored = std::move(*read);
    }
    common::DocumentRecord record;
    try {
        record = common::DecodeDocumentRecord(stored);
    } catch (const common::EDamagedRecord&) {
        open_.MarkDamaged(key);
        ui->MemoPad->setEnabled(false);
        throw;
    }
    FillMemo(record.text);
    const std::vector<std::string> lines = common::SplitHeaderLines(record.header);
    SetStatus("Document Loaded....");
    MemoEdit& memo = *ui->MemoPad;
    // The numbers are read in header order; those read before a bad one are still applied.
    MemoEdit::Positions positions;
    try {
        const std::string caretLine = common::HeaderLineAt(lines, common::kHeaderCaretLine);
        if (!caretLine.empty()) positions.caretLine = HeaderNumber(caretLine);
        const std::string caretColumn = common::HeaderLineAt(lines, common::kHeaderCaretColumn);
        if (!caretColumn.empty()) positions.caretColumn = HeaderNumber(caretColumn);
        if (lines.size() > 7 && !lines[common::kHeaderTopLine].empty()) {
            positions.topLine = HeaderNumber(lines[common::kHeaderTopLine]);
        }
    } catch (...) {
        memo.RestorePositions(positions);
        throw;
    }
    if (lines.size() > 8 && !lines[common::kHeaderBookmarks].empty()) {
        auto bookmarks = common::ParseBookmarks(lines[common::kHeaderBookmarks]);
        if (!bookmarks) {
            memo.RestorePositions(positions);
            throw EConvertError("'" + lines[common::kHeaderBookmarks] +
                                "' is not a valid bookmark list");
        }
        for (const common::BookmarkEntry& entry : *bookmarks) {
            memo.ToggleBookmark(entry.line, entry.number);
        }
    }
    // Applied now and again once the editor has its final size, as display lines follow
    // the width the text wraps at; the caret is scrolled into view each time.
    memo.RestorePositions(positions);
}

void TForm1::LoadDocumentFromList() {
    if (open_.loading) return;
    CheckEnabled();
    common::FirstError error;
    if (SelectedRowCount() == 1 && !documents_.FileName().empty()) {
        ui->CategorySplitter->setUpdatesEnabled(false);
        open_.loading = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui->MemoPad->Clear();
        open_.ClearDamaged();
        open_.Close();
        error.Run([this] { LoadCurrentDocument(); });
        QApplication::restoreOverrideCursor();
    } else {
        open_.Close();
        ui->MemoPad->Clear();
        ui->MemoPad->setEnabled(false);
    }
    open_.loading = false;
    CheckEnabled();
    ui->CategorySplitter->setUpdatesEnabled(true);
    ui->CategorySplitter->update();
    SetStatus("");
    error.Rethrow();
}

void TForm1::AddToList(const common::DocumentListing& listing) {
    auto shown = [&](const std::optional<common::DateTime>& value) {
        return value ? dateText_.Format(*value) : std::string(" ");
    };
    AddListRow(*ui->PZListView,
               {listing.name, listing.reminder ? dateText_.FormatWithTime(*listing.reminder) : "",
                shown(listing.modified), shown(listing.created)},
               0);
}

bool TForm1::SortsBefore(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const {
    const int result =
        PZListViewCompareItems(a, b, qBound(0, mainSettings_.SortColumn, kListColumns - 1));
    return mainSettings_.SortAscending ? result < 0 : result > 0;
}

void TForm1::ListSelectedCategory() {
    QTreeWidget& list = *ui->PZListView;
    QTreeWidgetItem* category = SelectedCategory();
    if (category == nullptr) return;
    QTreeWidgetItem* first = nullptr;
    documents_.ListCategory(GetCategoryPath(category), [&](common::DocumentListing& listing) {
        AddToList(listing);
        // The record of the row that sorts first is kept: that document is opened next.
        QTreeWidgetItem* row = list.topLevelItem(list.topLevelItemCount() - 1);
        if (first == nullptr || SortsBefore(*row, *first)) {
            first = row;
            listedRecord_.emplace(ListRowId(*row), std::move(listing.record));
        }
    });
}

void TForm1::TreeView1aClick() {
    // Saved first, under the key it was opened with, then the category is listed.
    CheckToSaveUpdatedDocument();
    QTreeWidget& list = *ui->PZListView;
    common::FirstError error;
    {
        WaitCursor wait;
        list.setUpdatesEnabled(false);
        list.clear();
        open_.Close();
        listedCategory_ = GetCategoryPath(SelectedCategory());
        listedRecord_.reset();
        ui->MemoPad->Clear();
        ui->MemoPad->ClearBookmarks();
        // The first document comes with the listing's own read; where that cannot serve it,
        // it is read in the same opening of the database.
        error.Run([&] {
            documents_.InOneOpening([&] {
                error.Run([this] { ListSelectedCategory(); });
                error.Run([this, &list] {
                    if (list.topLevelItemCount() == 0) {
                        ui->MemoPad->setEnabled(false);
                    } else {
                        PerformListViewSort();
                        list.setCurrentItem(
                            list.topLevelItem(0), 0,
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                        LoadDocumentFromList();
                    }
                });
            });
        });
        list.setUpdatesEnabled(true);
        listedRecord_.reset();
    }
    CheckEnabled();
    ui->TreeView1->setFocus();
    error.Rethrow();
}

int TForm1::PZListViewCompareItems(const QTreeWidgetItem& a, const QTreeWidgetItem& b,
                                   int column) const {
    const std::string x = a.text(column).toStdString();
    const std::string y = b.text(column).toStdString();
    if (column == kNameColumn) {
        const int result = common::AsciiUppered(x).compare(common::AsciiUppered(y));
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    const common::DateTime vx = SortValue(dateText_, x);
    const common::DateTime vy = SortValue(dateText_, y);
    return vx < vy ? -1 : (vx > vy ? 1 : 0);
}

void TForm1::PerformListViewSort() {
    QTreeWidget& list = *ui->PZListView;
    const int column = qBound(0, mainSettings_.SortColumn, kListColumns - 1);
    const bool ascending = mainSettings_.SortAscending;
    list.setUpdatesEnabled(false);
    // The rows are taken out and put back in order; the current row and the selection go
    // with them.
    QTreeWidgetItem* current = list.currentItem();
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    const QSignalBlocker blocker(&list);
    QList<QTreeWidgetItem*> rows;
    while (list.topLevelItemCount() > 0) rows.append(list.takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(),
                     [&](QTreeWidgetItem* a, QTreeWidgetItem* b) { return SortsBefore(*a, *b); });
    list.addTopLevelItems(rows);
    if (current != nullptr) {
        list.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    }
    for (QTreeWidgetItem* item : selected) item->setSelected(true);
    list.header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    list.setUpdatesEnabled(true);
}

void TForm1::PZListViewHeaderClick(int column) {
    if (column < 0 || column >= kListColumns) return;
    // The sort column's header turns the direction round; another column keeps it.
    if (column == mainSettings_.SortColumn) {
        mainSettings_.SortAscending = !mainSettings_.SortAscending;
    }
    mainSettings_.SortColumn = column;
    PerformListViewSort();
}

void TForm1::PZListViewClick() {
    ui->MemoPad->ClearBookmarks();
    LoadDocumentFromList();
}
