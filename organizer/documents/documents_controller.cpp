#include "organizer/documents/documents_controller.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <memory>

#include "common/convert_error.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "common/first_error.h"
#include "common/new_document_text.h"
#include "common/scope_exit.h"
#include "common/text_decoding.h"
#include "desktop/text_target.h"
#include "fileio/replace_file.h"
#include "organizer/category_tree_state.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list_model.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/document_row_order.h"
#include "organizer/documents/open_document.h"
#include "organizer/documents/save_as_name.h"
#include "organizer/editor/text_editor.h"
#include "organizer/main_settings.h"
#include "organizer/run_once_soon.h"
#include "organizer/widget_event_hook.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/string_table.h"
#include "platform/wait_cursor.h"

namespace {

// A save of a document whose record another program or command has taken away.
constexpr const char* kDocumentGone =
    "Document no longer exists, changes not saved. The text stays in the editor.";

using common::EConvertError;

// A header date from a row's value: what its cell shows, read back. A row without the date
// (its cell is blank) cannot be stored, as no text of it reads as a date.
common::DateTime StoredDate(const common::DateTimeTextFormat& format,
                            const std::optional<common::DateTime>& value, const std::string& cell) {
    if (value) return format.Shown(*value);
    throw EConvertError("'" + cell + "' is not a valid date and time");
}

int HeaderNumber(const std::string& line) {
    if (auto value = common::ParseHeaderInteger(line)) return *value;
    throw EConvertError("'" + line + "' is not a valid integer value");
}

using platform::WaitCursor;

platform::Messages& Boxes() {
    return platform::Application::Instance()->messages();
}

// Hands the list's key presses to the window before the list sees them.
class ListKeyFilter : public QObject {
  public:
    ListKeyFilter(QObject* parent, std::function<bool(int key)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                handler_(key->key())) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool(int key)> handler_;
};

}  // namespace

DocumentsController::DocumentsController(const CategoryTreeState& categories, Widgets widgets,
                                         common::DocumentRepository& documents,
                                         DocumentListState& state, MainSettings& settings,
                                         platform::Clock& clock,
                                         const common::DateTimeTextFormat& dateText,
                                         fileio::FileEnv& env)
    : categories_(categories),
      list_(widgets.list),
      state_(state),
      rows_(state.Model()),
      memo_(widgets.memo),
      pane_(widgets.pane),
      nameForm_(widgets.nameForm),
      documents_(documents),
      open_(state.Open()),
      settings_(settings),
      clock_(clock),
      dateText_(dateText),
      env_(env) {
    ConnectList();
}

DocumentsController::~DocumentsController() = default;

common::DateTime DocumentsController::Now() const {
    return common::FromQDateTime(clock_.Now());
}

int DocumentsController::SelectedRowCount() const {
    return state_.SelectedCount();
}

bool DocumentsController::CurrentDocumentDamaged() const {
    return open_.IsDamaged(open_.Key());
}

std::string DocumentsController::ListedPath() const {
    if (state_.ListedCategory()) return *state_.ListedCategory();
    return categories_.SelectedPath();
}

int DocumentsController::OpenRow() const {
    if (!open_.IsOpen()) return -1;
    return rows_.RowOfId(open_.RowId());
}

void DocumentsController::SelectOnlyQuietly(int row) {
    if (rows_.Row(row) == nullptr) return;
    const QSignalBlocker blocker(&state_.Selection());
    state_.SelectOnly(row);
    list_.viewport()->update();
}

bool DocumentsController::RecordExists(const std::string& key) {
    return documents_.Exists(key);
}

void DocumentsController::Add_UpdateToDB(const std::string& categoryPath, int row) {
    SaveRowUnder(common::MakeDocumentKey(categoryPath, rows_.Cell(row, kNameColumn)), row);
}

std::string DocumentsController::RowKey(int row) const {
    const DocumentRow* values = rows_.Row(row);
    return values != nullptr ? values->key : common::MakeDocumentKey(ListedPath(), "");
}

void DocumentsController::SaveRowUnder(const std::string& key, int row) {
    // The editor never held the text of a damaged record, so what it holds must not
    // replace that record.
    if (open_.IsDamaged(key)) throw common::EDamagedRecord();
    common::DocumentHeader header = RowHeader(row);
    header.caretLine = memo_.CaretDisplayLine();
    header.caretColumn = memo_.CaretColumn();
    header.topLine = memo_.TopDisplayLine();
    header.bookmarks = memo_.Bookmarks();
    StoreRecord(key, common::EncodeDocumentRecord(common::BuildHeaderText(header), memo_.Text()),
                true);
}

common::DocumentHeader DocumentsController::RowHeader(int row) const {
    // The header is built from the row's values, its dates as the row shows them.
    const DocumentRow none;
    const DocumentRow* listed = rows_.Row(row);
    const DocumentRow& values = listed != nullptr ? *listed : none;
    common::DocumentHeader header;
    header.name = values.name;
    if (values.reminder) header.reminder = dateText_.Shown(*values.reminder);
    header.modified = StoredDate(dateText_, values.modified, rows_.Cell(row, kModifiedColumn));
    header.created = StoredDate(dateText_, values.created, rows_.Cell(row, kCreatedColumn));
    header.imageIndex = values.imageIndex;
    return header;
}

void DocumentsController::StoreRowHeaderLine(int row, common::HeaderLine line) {
    if (row < 0) return;
    // A text the user has changed is saved whole, as any save would store it.
    if (row == OpenRow() && memo_.Modified()) {
        MoveDocumentToDB();
        return;
    }
    const std::string key = RowKey(row);
    if (open_.IsDamaged(key)) throw common::EDamagedRecord();
    const std::string built = common::BuildHeaderText(RowHeader(row));
    const std::string wanted(common::HeaderLineView(built, line));
    // The text and every other header line keep their bytes: only the line the command
    // changes is written, and nothing at all when it holds that already.
    std::optional<std::string> record;
    documents_.Locked([&] {
        const std::optional<std::string> stored = documents_.Read(key);
        if (!stored) return;
        const common::DocumentRecord decoded = common::DecodeDocumentRecord(*stored);
        if (common::HeaderLineView(decoded.header, line) == wanted) {
            record = *stored;
            return;
        }
        record = common::EncodeDocumentRecord(
            common::ReplaceHeaderLine(decoded.header, line, wanted), decoded.text);
        StoreRecord(key, *record, false);
    });
    if (!record) {
        // The record is gone: said as a save of it would say it.
        if (row == OpenRow()) MoveDocumentToDB();
    }
}

void DocumentsController::StoreRecord(const std::string& key, const std::string& record,
                                      bool fromEditor) {
    // A document that was in the database is saved only while its key still is: written
    // anew, it would be under a key that no listed category holds.
    const bool mustExist = open_.IsOpen() && open_.inDatabase && key == open_.Key();
    try {
        bool gone = false;
        documents_.Locked([&] {
            if (mustExist && !documents_.Exists(key)) {
                gone = true;
                return;
            }
            // Written to disk before it is reported: a failed write leaves the mark set, so
            // a later trigger saves again.
            documents_.Save(key, record);
        });
        if (gone) {
            emit statusChanged(kDocumentGone);
            // Said once per opening: the box itself takes the focus from the window, which
            // would save, and say it, again.
            if (!open_.goneSaid) platform::InformLater(kDocumentGone);
            open_.goneSaid = true;
            emit editorStateChanged();
            return;
        }
        const std::string& written = documents_.LastWrittenFileName();
        if (written == documents_.FileName()) {
            if (key == open_.Key()) open_.inDatabase = true;
            if (!fromEditor) {
                emit editorStateChanged();
                return;
            }
            emit statusChanged("Document Saved.");
            memo_.SetModified(false);
        } else {
            // Not in the database the organizer shows: the user is told where it went, and the
            // document stays modified, so that the next save puts it into the database.
            const std::string text =
                common::WrittenBesideText(documents_.FileName(), written) +
                " The document stays modified and goes into the database at the next save.";
            emit statusChanged(text);
            platform::InformLater(text);
        }
    } catch (...) {
        emit editorStateChanged();
        throw;
    }
    emit editorStateChanged();
}

void DocumentsController::MoveDocumentToDB() {
    // Always under the key the document was opened with: the current category may have
    // changed meanwhile, and its same-named document must not be written over.
    const int row = OpenRow();
    if (row >= 0) {
        SaveRowUnder(open_.Key(), row);
        return;
    }
    Add_UpdateToDB(ListedPath(), state_.CurrentRow());
}

void DocumentsController::CheckToSaveUpdatedDocument() {
    emit enablingChanged();
    if (!memo_.Modified() || open_.saving) return;
    const int row = OpenRow();
    if (row < 0) return;
    // The editor never held a damaged record's text: there is nothing of it to save.
    if (CurrentDocumentDamaged()) return;
    open_.saving = true;
    const common::ScopeExit saved([this] { open_.saving = false; });
    const DocumentRow before = *rows_.Row(row);
    DocumentRow changed = before;
    changed.modified = Now();
    rows_.SetRow(row, std::move(changed));
    try {
        MoveDocumentToDB();
    } catch (...) {
        // Nothing was stored: the row shows the time of the last save that was.
        const int still = OpenRow();
        if (still >= 0) rows_.SetRow(still, before);
        throw;
    }
}

void DocumentsController::SaveBtnClick() {
    CheckToSaveUpdatedDocument();
}

void DocumentsController::AppDeactivate() {
    // Not from inside a database operation, nor behind a box or dialog of a command that is
    // running (showing it can take the activation away for a moment): the next trigger saves.
    if (!state_.WindowRunning() || open_.Occupied() || QApplication::activeModalWidget() != nullptr)
        return;
    CheckToSaveUpdatedDocument();
}

bool DocumentsController::HoldsUnstoredText() const {
    return memo_.Modified() && !CurrentDocumentDamaged() && OpenRow() < 0;
}

void DocumentsController::FillMemo(const std::string& text) {
    memo_.Clear();
    memo_.SetText(text);
    memo_.SetEnabled(true);
    memo_.SetModified(false);
    emit editorStateChanged();
}

void DocumentsController::LoadCurrentDocument() {
    const int row = state_.CurrentRow();
    const std::string key = RowKey(row);
    const int rowId = rows_.RowId(row);
    open_.Open(key, rowId);
    std::string stored;
    if (listedRecord_ && rowId != 0 && listedRecord_->first == rowId) {
        // The listing that made the row has just read this record: no second pass over the
        // database file for it.
        emit statusChanged("Loading Document....");
        stored = std::move(listedRecord_->second);
        listedRecord_.reset();
    } else {
        std::optional<std::string> read = documents_.Read(key);
        if (!read) return;
        emit statusChanged("Loading Document....");
        stored = std::move(*read);
    }
    common::DocumentRecord record;
    try {
        record = common::DecodeDocumentRecord(stored);
    } catch (const common::EDamagedRecord&) {
        open_.MarkDamaged(key);
        memo_.SetEnabled(false);
        throw;
    }
    FillMemo(record.text);
    open_.inDatabase = true;
    const std::vector<std::string> lines = common::SplitHeaderLines(record.header);
    emit statusChanged("Document Loaded....");
    TextEditor& memo = memo_;
    // The numbers are read in header order; those read before a bad one are still applied.
    TextEditor::Positions positions;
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

void DocumentsController::LoadDocumentFromList() {
    if (open_.loading) return;
    emit enablingChanged();
    common::FirstError error;
    if (SelectedRowCount() == 1 && !documents_.FileName().empty()) {
        pane_.setUpdatesEnabled(false);
        open_.loading = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        memo_.Clear();
        open_.ClearDamaged();
        open_.Close();
        error.Run([this] { LoadCurrentDocument(); });
        QApplication::restoreOverrideCursor();
    } else {
        open_.Close();
        memo_.Clear();
        memo_.SetEnabled(false);
    }
    open_.loading = false;
    emit enablingChanged();
    pane_.setUpdatesEnabled(true);
    pane_.update();
    emit statusChanged("");
    error.Rethrow();
}

void DocumentsController::AddToList(const common::DocumentListing& listing,
                                    std::vector<DocumentRow>& rows) const {
    rows.push_back(
        {listing.key, listing.name, listing.reminder, listing.modified, listing.created, 0});
}

bool DocumentsController::SortsBefore(const DocumentRow& a, const DocumentRow& b) const {
    const int result =
        PZListViewCompareItems(a, b, qBound(0, settings_.SortColumn, kListColumns - 1));
    return settings_.SortAscending ? result < 0 : result > 0;
}

void DocumentsController::ListSelectedCategory() {
    if (!categories_.HasSelection()) return;
    // The rows go into the list as one insertion, those read before a failure as well.
    std::vector<DocumentRow> listed;
    std::optional<std::size_t> first;
    std::string firstRecord;
    const common::ScopeExit add([&] {
        const int base = rows_.rowCount();
        rows_.AddRows(std::move(listed));
        if (first)
            listedRecord_.emplace(rows_.RowId(base + static_cast<int>(*first)),
                                  std::move(firstRecord));
    });
    documents_.ListCategory(categories_.SelectedPath(), [&](common::DocumentListing& listing) {
        AddToList(listing, listed);
        // The record of the row that sorts first is kept: that document is opened next.
        if (!first || SortsBefore(listed.back(), listed[*first])) {
            first = listed.size() - 1;
            firstRecord = std::move(listing.record);
        }
    });
}

void DocumentsController::TreeView1aClick() {
    // Saved first, under the key it was opened with, then the category is listed.
    CheckToSaveUpdatedDocument();
    QTreeView& list = list_;
    common::FirstError error;
    {
        WaitCursor wait;
        list.setUpdatesEnabled(false);
        rows_.Clear();
        open_.Close();
        state_.SetListedCategory(categories_.SelectedPath());
        listedRecord_.reset();
        memo_.Clear();
        memo_.ClearBookmarks();
        // The first document comes with the listing's own read; where that cannot serve it,
        // it is read in the same opening of the database.
        error.Run([&] {
            documents_.InOneOpening([&] {
                error.Run([this] { ListSelectedCategory(); });
                error.Run([this] {
                    if (rows_.rowCount() == 0) {
                        memo_.SetEnabled(false);
                    } else {
                        PerformListViewSort();
                        state_.SelectOnly(0);
                        LoadDocumentFromList();
                    }
                });
            });
        });
        list.setUpdatesEnabled(true);
        listedRecord_.reset();
    }
    emit enablingChanged();
    emit categoryListed();
    error.Rethrow();
}

int DocumentsController::PZListViewCompareItems(const DocumentRow& a, const DocumentRow& b,
                                                int column) const {
    return CompareDocumentRows(a, b, column, dateText_);
}

void DocumentsController::PerformListViewSort() {
    QTreeView& list = list_;
    const int column = qBound(0, settings_.SortColumn, kListColumns - 1);
    const bool ascending = settings_.SortAscending;
    list.setUpdatesEnabled(false);
    // The current row and the selection go with their rows.
    const QSignalBlocker blocker(&state_.Selection());
    rows_.Sort(column, ascending);
    list.header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    list.setUpdatesEnabled(true);
}

void DocumentsController::PZListViewHeaderClick(int column) {
    if (column < 0 || column >= kListColumns) return;
    // The sort column's header turns the direction round; another column keeps it.
    if (column == settings_.SortColumn) {
        settings_.SortAscending = !settings_.SortAscending;
    }
    settings_.SortColumn = column;
    PerformListViewSort();
}

void DocumentsController::PZListViewClick() {
    memo_.ClearBookmarks();
    LoadDocumentFromList();
}

void DocumentsController::ConnectList() {
    QTreeView& list = list_;
    list.installEventFilter(new ListKeyFilter(&list, [this](int key) {
        bool handled = false;
        platform::Guard([&] { handled = PZListViewKeyDown(key); });
        return handled;
    }));
    list.header()->setSectionsClickable(true);
    list.header()->setSortIndicatorShown(true);
    QObject::connect(list.header(), &QHeaderView::sectionClicked, &list, [this](int column) {
        platform::Guard([&] { PZListViewHeaderClick(column); });
    });
    QObject::connect(&state_, &DocumentListState::selectionChanged, &list,
                     [this] { QueueListSync(); });
    // With dragging on, a press on a row of a selection of several keeps the selection until
    // the release, so the drag takes every selected row; the drag itself is started by the
    // area that takes it (rowsDragged), never by the list.
    list.setDragEnabled(true);
    ZVTextTarget3 = std::make_unique<desktop::TZVTextTarget>(list.window());
    ZVTextTarget3->SetAcceptTextFormats({desktop::TDropTextFormat::dtfFiles});
    ZVTextTarget3->SetAcceptorControl(&list);
    ZVTextTarget3->OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*, const std::string&,
                                   int32_t, int32_t) { state_.DropFiles(sender.DroppedFiles()); };
    auto pressedAt = std::make_shared<QPoint>();
    WidgetEventHook::Install(list.viewport(), [this, &list, pressedAt](QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress) {
            *pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
            return false;
        }
        if (event->type() != QEvent::MouseMove) return false;
        auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = move->position().toPoint();
        if (!(move->buttons() & Qt::LeftButton) || !list.indexAt(*pressedAt).isValid() ||
            (at - *pressedAt).manhattanLength() < QApplication::startDragDistance()) {
            return false;
        }
        if (SelectedRowCount() > 0 && list.indexAt(at).isValid()) state_.DragRows();
        return true;
    });
}

void DocumentsController::QueueListSync() {
    // After the event that changed the selection has run to its end: a mouse press has then
    // moved the focus, so the editor has saved under the row it came from.
    RunOnceSoon(list_, listSyncQueued_, 0, [this] { SyncListSelection(); });
}

void DocumentsController::SyncListSelection() {
    if (!state_.WindowRunning() || documents_.FileName().empty()) return;
    if (open_.Occupied()) {
        // Not inside a load, a save or any database operation: again once it has ended.
        RunOnceSoon(list_, listSyncQueued_, kBusyRetryMs, [this] { SyncListSelection(); });
        return;
    }
    const int wanted = SelectedRowCount() == 1 ? rows_.RowId(state_.CurrentRow()) : 0;
    if (wanted != open_.RowId() || (wanted == 0 && memo_.Enabled())) {
        // An edit that could not be stored is never dropped for another row: the save is
        // tried again, and while it fails the open row stays selected with its edit.
        if (open_.IsOpen() && memo_.Modified()) {
            try {
                CheckToSaveUpdatedDocument();
            } catch (...) {
                SelectOnlyQuietly(OpenRow());
                emit enablingChanged();
                throw;
            }
            if (memo_.Modified()) {
                SelectOnlyQuietly(OpenRow());
                emit enablingChanged();
                return;
            }
        }
        PZListViewClick();
    } else {
        emit enablingChanged();
    }
}

bool DocumentsController::PZListViewKeyDown(int key) {
    switch (key) {
        case Qt::Key_Delete:
            DeleteDocumentClick();
            return true;
        case Qt::Key_Insert:
            NewDocumentClick();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            list_.setFocus();
            return false;
        default:
            return false;
    }
}

void DocumentsController::ReturnValidDocumentName(const std::string& name, std::string& result) {
    result = documents_.FreeName(ListedPath(), name);
}

void DocumentsController::NewDocumentClick() {
    if (!categories_.HasSelection()) return;
    CheckToSaveUpdatedDocument();
    TDocNameForm& dialog = nameForm_;
    dialog.SetText("");
    const std::optional<std::string> text = dialog.Ask(platform::LoadQStr(52));
    if (text && !text->empty()) {
        AddNewDocumentNamedFrom(*text, "");
        // The user goes on by typing the new document, wherever the command came from; a
        // window not yet active again gives the editor the focus when it is.
        if (memo_.Enabled()) memo_.SetFocus();
    }
    emit enablingChanged();
}

void DocumentsController::AddNewDocument(const std::string& name, const std::string& text,
                                         bool show) {
    // A new document's text, from a file, the clipboard, a template or a server: its
    // paragraphs end with CR LF, as stored texts do. It is stored as it is, without passing
    // through the editor: the editor takes only the document that is shown.
    const std::string stored = common::NewDocumentText(text);
    const common::DateTime now = Now();
    const int row = rows_.AddRow(
        {common::MakeDocumentKey(ListedPath(), name), name, std::nullopt, now, now, 0});
    const int rowId = rows_.RowId(row);
    const std::string key = rows_.Row(row)->key;
    try {
        // Opened at its start, as the editor holds a text just put in.
        common::DocumentHeader header = RowHeader(row);
        header.caretLine = 0;
        header.caretColumn = 0;
        header.topLine = 0;
        documents_.Save(key, common::EncodeDocumentRecord(common::BuildHeaderText(header), stored));
    } catch (...) {
        // No row without its record.
        rows_.RemoveRows({rows_.RowOfId(rowId)});
        throw;
    }
    const std::string& written = documents_.LastWrittenFileName();
    const bool beside = written != documents_.FileName();
    if (beside) {
        const std::string note =
            common::WrittenBesideText(documents_.FileName(), written) +
            (show ? " The document stays modified and goes into the database at the next save."
                  : "");
        emit statusChanged(note);
        platform::InformLater(note);
    }
    if (!show) return;
    {
        // The new row is the open document: no load of it from the database.
        const QSignalBlocker blocker(&state_.Selection());
        state_.SelectOnly(rows_.RowOfId(rowId));
    }
    open_.ClearDamaged();
    open_.Open(key, rowId);
    open_.inDatabase = !beside;
    memo_.Clear();
    memo_.ClearBookmarks();
    if (!stored.empty()) memo_.SetText(stored, TextEditor::Ends::CrLf);
    memo_.SetEnabled(true);
    // Not in the database the organizer shows: the next save puts it there.
    memo_.SetModified(beside);
    if (!beside) emit statusChanged("Document Saved.");
    emit editorStateChanged();
    // The row and the editor have changed: the commands and the tool bar follow them now,
    // not at the next menu that happens to be opened.
    emit enablingChanged();
}

void DocumentsController::AddNewDocumentNamedFrom(const std::string& name,
                                                  const std::string& text) {
    documents_.Locked([&] {
        std::string free;
        ReturnValidDocumentName(name, free);
        AddNewDocument(free, text);
    });
}

void DocumentsController::RenameDocumentClick() {
    const int row = state_.CurrentRow();
    if (row < 0 || !categories_.HasSelection()) return;
    const std::string oldName = rows_.Cell(row, kNameColumn);
    TDocNameForm& dialog = nameForm_;
    dialog.SetText(oldName);
    std::optional<std::string> text = dialog.Ask(platform::LoadQStr(56));
    // The name confirmed as it was shown is no rename: nothing is asked, stored or written,
    // whatever the bytes of the stored name the shown one was made from.
    if (!text || text->empty() || dialog.ConfirmedAsShown()) return;

    const std::string path = ListedPath();
    const std::string oldKey = common::MakeDocumentKey(path, oldName);
    const std::string newKey = common::MakeDocumentKey(path, *text);
    // The record takes its new key first; only then does the list follow, so that a failure
    // leaves the document under its old name in both.
    if (!documents_.Rename(oldKey, newKey)) {
        Boxes().Show(platform::LoadStr(1110));
        return;
    }
    DocumentRow renamed = *rows_.Row(row);
    renamed.name = *text;
    renamed.key = newKey;
    rows_.SetRow(row, std::move(renamed));
    if (row == OpenRow()) open_.Rekey(newKey);
    if (open_.IsDamaged(oldKey)) {
        // The damaged record keeps its bytes under the new name; there is nothing to store.
        open_.MarkDamaged(newKey);
        return;
    }
    // The record's name line takes the new name; its text keeps its bytes unless the user
    // has changed it.
    StoreRowHeaderLine(row, common::kHeaderName);
}

void DocumentsController::FollowCategoryRename(const std::string& oldPath,
                                               const std::string& newPath) {
    open_.RenameCategory(oldPath, newPath);
    if (state_.ListedCategory()) {
        const std::string listed = common::CategoryKeyPrefix(*state_.ListedCategory());
        const std::string renamed = KeyAfterCategoryRename(listed, oldPath, newPath);
        if (renamed == listed) return;
        state_.SetListedCategory(renamed.substr(0, renamed.size() - 1));
        // Each row opens and saves under the key its record now has.
        for (int row = 0; row < rows_.rowCount(); ++row) {
            DocumentRow values = *rows_.Row(row);
            values.key = KeyAfterCategoryRename(values.key, oldPath, newPath);
            rows_.SetRow(row, std::move(values));
        }
    }
}

void DocumentsController::DeleteActualDocument(const std::string& key, bool quiet) {
    // Asked before the database is opened: no operation on it waits for the user.
    if (!documents_.Exists(key)) return;
    if (quiet) {
        documents_.Delete({key});
        return;
    }
    const int row = state_.CurrentRow();
    const std::string question = "Delete Document \"" + rows_.Cell(row, kNameColumn) + "\"?";
    if (Boxes().AskDefaultNo(platform::BoxKind::kWarning, question) != platform::Answer::kYes)
        return;
    documents_.Delete({key});
    rows_.RemoveRows({row});
    open_.Close();
    memo_.Clear();
}

void DocumentsController::DeleteDocumentClick() {
    if (!categories_.HasSelection()) return;
    // A document the user decides to keep must not lose its edits to the reload that follows.
    CheckToSaveUpdatedDocument();
    common::FirstError error;
    error.Run([&] {
        if (SelectedRowCount() < 2) {
            DeleteActualDocument(RowKey(state_.CurrentRow()), false);
        } else if (Boxes().AskDefaultNo(platform::BoxKind::kWarning,
                                        "Delete Selected Document(s)?") == platform::Answer::kYes) {
            // One opening of the database for all of them, compacted and written once; the
            // rows go once their records are gone.
            const std::vector<int> selected = state_.SelectedRows();
            std::vector<std::string> keys;
            keys.reserve(selected.size());
            for (int row : selected) keys.push_back(RowKey(row));
            documents_.Delete(keys);
            rows_.RemoveRows(selected);
            open_.Close();
            memo_.Clear();
        }
    });
    error.Run([this] { PZListViewClick(); });
    emit enablingChanged();
    error.Rethrow();
}

void DocumentsController::SaveDocumentAs(const std::string& fileName) {
    fileio::ReplaceFile(env_, fileName, memo_.Text());
}

void DocumentsController::SaveDocumentClick() {
    const std::string name = state_.CurrentName();
    const QString file = QFileDialog::getSaveFileName(list_.window(), QString(),
                                                      ProposedSaveAsFile(name, QDir::homePath()));
    if (!file.isEmpty()) SaveDocumentAs(file.toStdString());
}

void DocumentsController::StoreFirstDocument(const std::string& name) {
    const common::DateTime now = Now();
    const int row = rows_.AddRow(
        {common::MakeDocumentKey(ListedPath(), name), name, std::nullopt, now, now, 0});
    state_.SelectOnly(row);
    memo_.Clear();
    MoveDocumentToDB();
}

bool DocumentsController::SelectListRowNamed(const std::string& name) {
    for (int i = 0; i < rows_.rowCount(); ++i) {
        if (rows_.Cell(i, kNameColumn) == name) {
            state_.SelectOnly(i);
            return true;
        }
    }
    return false;
}
