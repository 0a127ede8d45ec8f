// The documents area of the main window: listing the selected category, opening a document
// in the editor and storing it back under the key it was opened with, sorting the list, and
// the document commands (new, rename, delete, Save Document As) with the list's keys.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/date_time_text.h"
#include "common/document_header.h"
#include "common/document_repository.h"

class CategoryTreeState;
class DocumentListModel;
class DocumentListState;
class OpenDocument;
class QObject;
class QTreeView;
class QWidget;
struct DocumentRow;
class TDocNameForm;
class TextEditor;
struct MainSettings;
namespace fileio {
class FileEnv;
}
namespace desktop {
class TZVTextTarget;
}
namespace platform {
class Clock;
}

class DocumentsController : public QObject {
    Q_OBJECT

  public:
    // The view of the document list; the editor, which holds the open document; the pane
    // around both, whose painting waits while a document loads; the name dialog.
    struct Widgets {
        QTreeView& list;
        TextEditor& memo;
        QWidget& pane;
        TDocNameForm& nameForm;
    };

    // The list's rows, selection, listed category and open document are those of state; the
    // category listed is the one selected in categories; new and saved rows take the clock's
    // present time.
    DocumentsController(const CategoryTreeState& categories, Widgets widgets,
                        common::DocumentRepository& documents, DocumentListState& state,
                        MainSettings& settings, platform::Clock& clock,
                        const common::DateTimeTextFormat& dateText, fileio::FileEnv& env);
    ~DocumentsController() override;

    // ---- Listing and opening
    void TreeView1aClick();
    // Adds the row of one listed record to the rows of a listing, which go into the list
    // together.
    void AddToList(const common::DocumentListing& listing, std::vector<DocumentRow>& rows) const;
    void PerformListViewSort();
    void PZListViewHeaderClick(int column);
    int PZListViewCompareItems(const DocumentRow& a, const DocumentRow& b, int column) const;
    void PZListViewClick();
    void LoadDocumentFromList();
    void FillMemo(const std::string& text);

    // ---- Saving
    bool RecordExists(const std::string& key);
    void Add_UpdateToDB(const std::string& categoryPath, int row);
    void MoveDocumentToDB();
    // For a command that edits no text (a reminder set or cleared, a rename): only that header
    // line of the row's record is written, its text and other lines keep their bytes; a text
    // the user has changed is saved whole instead.
    void StoreRowHeaderLine(int row, common::HeaderLine line);
    // The open document, the listing and its rows follow a category to its new path.
    void FollowCategoryRename(const std::string& oldPath, const std::string& newPath);
    void CheckToSaveUpdatedDocument();
    void SaveBtnClick();
    void AppDeactivate();

    // ---- Commands
    void ReturnValidDocumentName(const std::string& name, std::string& result);
    void NewDocumentClick();
    // Stores a new document of the listed category with the text (its paragraphs ended by
    // CR LF) and adds its row; shown, the row becomes the selected one and the document the
    // open one. Nothing is added when the store fails.
    void AddNewDocument(const std::string& name, const std::string& text, bool show = true);
    // The same under the first free name made of name: the name is found and the document
    // stored under one hold of the database's lock, so that no other program takes the name
    // in between.
    void AddNewDocumentNamedFrom(const std::string& name, const std::string& text);
    void RenameDocumentClick();
    void DeleteDocumentClick();
    void DeleteActualDocument(const std::string& key, bool quiet);
    // A key pressed in the document list; true when it ran a command.
    bool PZListViewKeyDown(int key);
    void SaveDocumentClick();
    void SaveDocumentAs(const std::string& fileName);

    // ---- For the other areas
    int SelectedRowCount() const;
    bool CurrentDocumentDamaged() const;
    // The editor holds changed text that no save can store: no document is open.
    bool HoldsUnstoredText() const;
    // The path of the listed category (the selected one before the first listing).
    std::string ListedPath() const;
    // Makes the row named so the current one; false when the list holds none of that name.
    bool SelectListRowNamed(const std::string& name);
    // Stores an empty document of that name in the listed category, as its selected row.
    void StoreFirstDocument(const std::string& name);

  signals:
    // What the commands' enabling looks at may have changed: the window checks them again.
    void enablingChanged();
    void statusChanged(const std::string& text);
    // The editor's text or positions changed: its position display and buttons follow.
    void editorStateChanged();
    // A category was listed: the focus goes back to the category tree.
    void categoryListed();

  private:
    // The present time, as new and saved rows take it.
    common::DateTime Now() const;
    void ConnectList();
    void QueueListSync();
    void SyncListSelection();
    void ListSelectedCategory();
    void LoadCurrentDocument();
    // Whether row a comes before row b in the list's sort order.
    bool SortsBefore(const DocumentRow& a, const DocumentRow& b) const;
    // Selects row alone again without a sync of its own: it is the row the editor already
    // shows.
    void SelectOnlyQuietly(int row);
    // The list row of the open document; -1 when none shows it.
    int OpenRow() const;
    // The key of a row's document (that of the listed category's empty name for none).
    std::string RowKey(int row) const;
    void SaveRowUnder(const std::string& key, int row);
    // The header a save gives the row's document, without the editor's positions.
    common::DocumentHeader RowHeader(int row) const;
    // Writes a record (fromEditor: the editor's text, which is then no longer modified); a
    // document that was in the database and is gone is said so and not written.
    void StoreRecord(const std::string& key, const std::string& record, bool fromEditor);

    const CategoryTreeState& categories_;
    QTreeView& list_;
    DocumentListState& state_;
    DocumentListModel& rows_;
    TextEditor& memo_;
    QWidget& pane_;
    TDocNameForm& nameForm_;
    common::DocumentRepository& documents_;
    OpenDocument& open_;
    MainSettings& settings_;
    platform::Clock& clock_;
    const common::DateTimeTextFormat& dateText_;
    fileio::FileEnv& env_;
    // Takes files dropped on the list; the state hands them on (filesDropped).
    std::unique_ptr<desktop::TZVTextTarget> ZVTextTarget3;
    bool listSyncQueued_ = false;
    // While a category is listed: the record of the row that sorts first, by its row id.
    std::optional<std::pair<int, std::string>> listedRecord_;
};
