// Documents made from text that comes from elsewhere: the document importer (text dropped on
// the category tree, documents merged), the clipboard's text (the tray menu and the second
// hot key), and files (chosen in a dialog or dropped on the tree or the list), each stored
// as a new document under a free name in its category.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MemoEdit;
class DocumentListState;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDefineDataForm;
namespace common {
class BusyCount;
class DocumentRepository;
}  // namespace common
namespace desktop {
class TZVTextTarget;
}
namespace fileio {
class FileEnv;
}
namespace platform {
class LockWait;
}

class ImporterController {
  public:
    // What the area needs of the window around it.
    struct Window {
        // Saves the open document when it was modified.
        std::function<void()> checkToSave;
        std::function<void()> checkEnabled;
        // Makes the category the selected one and lists it, the open document saved first.
        std::function<void(QTreeWidgetItem* category)> listCategory;
        // Stores a new document of the listed category and adds its row; shown, the row is
        // selected and the document opened in the editor.
        std::function<void(const std::string& name, const std::string& text, bool show)>
            storeNewDocument;
        std::function<void(const std::string& text)> setStatus;
        std::function<void()> clearBookmarks;
        // The name dialog for a new document, emptied first; nothing on Cancel.
        std::function<std::optional<std::string>()> askDocumentName;
        std::function<void()> bringToFront;
        std::function<bool()> autoGenDocName;
        // The present date-time as the list shows it.
        std::function<std::string()> nowText;
        // A database operation, a load or a save is running: nothing may start now.
        std::function<bool()> occupied;
        // Held while files are imported: what would start a database operation waits.
        common::BusyCount* busy = nullptr;
        // Runs the pending events except the user's input: the window repaints, timers tick.
        std::function<void()> processMessages;
        // The open-file dialog: the files chosen, none on Cancel.
        std::function<std::vector<std::string>()> chooseFiles;
        // The window's wait for the floater's hold of the database, which a close of the
        // importer during its save gives up.
        platform::LockWait* lockWait = nullptr;
    };

    // tree is the main window's category tree, which becomes a drop target; list the document
    // list, whose selected rows are merged and whose dropped files are imported; mainWindow
    // owns the importer dialog and the drop target.
    ImporterController(Window window, common::DocumentRepository& documents, fileio::FileEnv& env,
                       QTreeWidget& tree, DocumentListState& list, QWidget& mainWindow);
    ~ImporterController();

    TDefineDataForm& DefineDataForm() { return *importer_; }

    void ImportDocumentClick();
    // Each existing file, given by its absolute path, becomes a new document of the selected
    // category, named after it by the name rule, all under one hold of the database's lock;
    // the last one stored is the open document. A file that is no text file is passed over
    // and told of; a file that cannot be read ends the import with its error, those before
    // it staying. The window repaints meanwhile; the user's input waits.
    void ImportLocalFiles(const std::vector<std::string>& fileNames);
    void MergeSelectedClick();
    // Puts the texts of the selected documents, joined, into target; false, and target as it
    // was, when fewer than two rows are selected or the database holds no documents.
    bool CombineContents(MemoEdit& target);
    void PasteNewDocumentPopClick();
    void PerformLoadFromClipboard();

  private:
    void SetUpDropTargets();
    void ZVTextTarget2DragOver(int x, int y);
    void ZVTextTarget2Drop(const std::string& categoryPath, bool files, const std::string& text,
                           const std::vector<std::string>& fileNames);
    // Runs a drop's work once the drop is over, and once no database operation runs.
    void RunWhenFree(std::function<void()> step, int delayMs = 0);
    void HighlightDropCategory(QTreeWidgetItem* item);
    // The importer's OK, before it closes: a new document of the chosen category from its
    // text.
    void CreateFromImporter();
    // The selected category, listed when the list does not show it yet; null when none is
    // selected (the user is told so).
    QTreeWidgetItem* ListedSelectedCategory();
    void StoreNewDocument(const std::string& categoryPath, const std::string& name,
                          const std::string& text, bool show = true);

    Window window_;
    common::DocumentRepository& documents_;
    fileio::FileEnv& env_;
    QTreeWidget& tree_;
    DocumentListState& list_;
    QWidget& mainWindow_;
    std::unique_ptr<TDefineDataForm> importer_;
    std::unique_ptr<desktop::TZVTextTarget> ZVTextTarget2;
    // The category a drag over the tree shows as its drop place; empty when none.
    std::string highlightedPath_;
};
