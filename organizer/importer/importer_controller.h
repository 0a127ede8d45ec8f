// Documents made from text that comes from elsewhere: the document importer (text dropped on
// the category tree, documents merged), the clipboard's text (the tray menu and the second
// hot key), and files (chosen in a dialog or dropped on the tree or the list), each stored
// as a new document under a free name in its category.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time_text.h"

class CategoriesController;
class CategoryTreeState;
class DocumentListState;
class DocumentsController;
class TextEditor;
class QWidget;
class TDefineDataForm;
class TDocNameForm;
class TextEditor;
struct MainSettings;
namespace common {
class DocumentRepository;
}  // namespace common
namespace fileio {
class FileEnv;
}
namespace platform {
class Clock;
class LockWait;
}  // namespace platform

class ImporterController : public QObject {
    Q_OBJECT

  public:
    // What the importer works with besides the database.
    struct Parts {
        // The categories and the selected one; text and files dropped on a category.
        const CategoryTreeState& categories;
        // Selects and lists a category.
        CategoriesController& categoriesArea;
        // The document list, whose selected rows are merged and whose dropped files are
        // imported, with the open document; a database operation running there holds off the
        // importer's work, and the importer's files hold off the others'.
        DocumentListState& list;
        // Lists a category, saves the open document and stores the new ones.
        DocumentsController& documentsArea;
        // The name dialog for a pasted document, when the settings do not make its name.
        TDocNameForm& nameForm;
        const MainSettings& settings;
        // The present date-time, as the list shows it, in a pasted document's made name.
        platform::Clock& clock;
        const common::DateTimeTextFormat& dateText;
        // The window's wait for the floater's hold of the database, which a close of the
        // importer during its save gives up.
        platform::LockWait* lockWait = nullptr;
        // Owns the importer dialog, and is brought to the front for a pasted document's name.
        QWidget& mainWindow;
    };

    ImporterController(common::DocumentRepository& documents, fileio::FileEnv& env, Parts parts);
    ~ImporterController() override;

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
    bool CombineContents(TextEditor& target);
    void PasteNewDocumentPopClick();
    void PerformLoadFromClipboard();

  signals:
    // The text of the status bar.
    void statusChanged(const std::string& text);
    // What the commands may do has changed.
    void enabledStateChanged();
    // Files are about to become documents: the editor's bookmarks, which belong to the open
    // one, go.
    void importingFiles();

  private:
    void ConnectDrops();
    void ZVTextTarget2Drop(const std::string& categoryPath, bool files, const std::string& text,
                           const std::vector<std::string>& fileNames);
    // Runs a drop's work once the drop is over, and once no database operation runs.
    void RunWhenFree(std::function<void()> step, int delayMs = 0);
    // The importer's OK, before it closes: a new document of the chosen category from its
    // text.
    void CreateFromImporter();
    // The selected category's path, the category listed when the list does not show it yet;
    // none when no category is selected (the user is told so).
    std::optional<std::string> ListedSelectedCategory();
    void StoreNewDocument(const std::string& categoryPath, const std::string& name,
                          const std::string& text, bool show = true);
    // The open-file dialog: the files chosen, none on Cancel.
    std::vector<std::string> ChooseFiles();

    common::DocumentRepository& documents_;
    fileio::FileEnv& env_;
    const CategoryTreeState& categories_;
    CategoriesController& categoriesArea_;
    DocumentListState& list_;
    DocumentsController& documentsArea_;
    TDocNameForm& nameForm_;
    const MainSettings& settings_;
    platform::Clock& clock_;
    const common::DateTimeTextFormat& dateText_;
    QWidget& mainWindow_;
    std::unique_ptr<TDefineDataForm> importer_;
    // The folder last chosen from, for the next Import Document; the home folder at first.
    std::string chooserFolder_;
};
