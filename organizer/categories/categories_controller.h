// The categories area of the main window: adding, deleting and renaming categories (the
// rename in an edit laid over the item), rebuilding the tree from the document keys, keeping
// the list with the current category, and moving documents by dragging list rows onto one.
// It owns the tree: the shared state of the tree follows its selection, and text and files
// dropped on a category are handed on through that state.
#pragma once

#include <QIcon>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

class CategoryTreeState;
class DocumentListState;
class DocumentsController;
class OpenDocument;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDocNameForm;
class TextEditor;
namespace common {
class DocumentRepository;
}
namespace desktop {
class TZVTextTarget;
}
namespace fileio {
class FileEnv;
}

class CategoriesController : public QObject {
    Q_OBJECT

  public:
    // The widgets: the tree, the rename edit (taken out of its layout and laid over the
    // tree), the " »" button with its menu; and the editor, emptied when its document goes.
    struct Widgets {
        QTreeWidget& tree;
        QLineEdit& renameEdit;
        TextEditor& memo;
        QWidget& newCategoryDropBtn;
        QMenu& newCatPopup;
        TDocNameForm& nameForm;
    };

    // list: the document list whose rows are dragged to a category, with the open document;
    // the tree reacts to the user while it says that the window runs. categories: the tree's
    // shared state, whose selected category this area keeps.
    CategoriesController(Widgets widgets, common::DocumentRepository& documents,
                         DocumentListState& list, CategoryTreeState& categories,
                         DocumentsController& documentsArea,
                         const QIcon& folderIcon);  // kept by reference
    ~CategoriesController() override;

    // Where the tree came from when the window was first shown.
    enum class StartedFrom {
        kTreeFile,      // the tree file, which held categories
        kDocumentKeys,  // the document database's keys, the tree file being missing or empty
        kFirstRun,  // neither file: the one category "Default Category", selected as the listed one
    };
    // Fills the tree when the window is first shown, and says from what; the tree is written
    // to treeFile from then on, whenever a command changes it. A first run writes the tree
    // file. A damaged tree file leaves the categories read before the damage in the
    // tree, as the user may need them, and throws; the file is then never written over.
    StartedFrom StartUp(fileio::FileEnv& env, const std::string& treeFile,
                        const std::string& databaseFile);
    // The tree file could not be read at start: the tree holds only part of it.
    bool TreeFileUnreadable() const { return treeFileUnreadable_; }

    // The "_"-joined path of a tree item.
    std::string GetCategoryPath(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedCategory() const;
    QTreeWidgetItem* FindCategory(const std::string& path);
    // Selects and lists the category of that path, putting it in the tree where the tree
    // lost it; false when it cannot be found.
    bool ListCategoryOf(const std::string& path);
    // Selects and lists the category of that path when the tree holds it; false, and a
    // deleted category not made again, when it does not.
    bool ListExistingCategory(const std::string& path);
    // Lists the selected category, brought into view; false when none is selected.
    bool ListSelectedCategory();
    void BuildTree();

    void NewBaseCategoryClick();
    void NewSubCategoryClick();
    void AddACategory(bool base);
    void DeleteCategoryClick();
    void DeleteLimb();
    void RenameCategoryClick();
    void CatRenameEditKeyDown(int key);
    bool CatRenameEditKeyPress(const QString& typed);
    void CatRenameEditExit();
    void PerformRenameCategory(const std::string& newName);
    void RebuildCategories1Click();
    void NewCategoryDropBtnClick();
    void CategoryPopupPopup();
    void TreeView1aKeyDown(int key);
    // A running command drops a rename in progress, unless the rename edit holds the focus.
    void DropRename();

    void PZListViewMouseMove();
    void BeginDocumentDrag();
    bool TreeView1aDragOver(QTreeWidgetItem* target);
    void TreeView1aDragDrop(QTreeWidgetItem* target);
    void PZListViewEndDrag();
    // Text or files dragged over the tree: the category under the pointer is marked as the
    // place of the drop.
    void ZVTextTarget2DragOver(int x, int y);
    void MoveDocument(const std::string& sourcePath, const std::string& targetPath,
                      const std::string& name);

  signals:
    // What the commands' enabling looks at may have changed: the window checks them again.
    void enablingChanged();
    void statusChanged(const std::string& text);
    // The category pop-up is about to show: its template submenu is filled now.
    void popupOpening();

  private:
    // Writes the tree to the tree file.
    void SaveTree();
    void ConnectWidgets();
    // The tree takes text and files dropped from elsewhere; the state hands them on.
    void SetUpDropTarget();
    void HighlightDropCategory(QTreeWidgetItem* item);
    // The shared state follows the current category and its path.
    void FollowSelection();
    void QueueCategorySync();
    void SyncCategorySelection();
    void MoveDocuments(const std::string& sourcePath, const std::string& targetPath,
                       const std::vector<std::string>& names);

    QTreeWidget& tree_;
    QLineEdit& renameEdit_;
    // The text the rename edit was shown with, to tell an unchanged confirmation.
    QString shownName_;
    DocumentListState& list_;
    CategoryTreeState& categories_;
    TextEditor& memo_;
    QWidget& newCategoryDropBtn_;
    QMenu& newCatPopup_;
    TDocNameForm& nameForm_;
    common::DocumentRepository& documents_;
    OpenDocument& open_;
    DocumentsController& documentsArea_;
    const QIcon& folderIcon_;
    bool categorySyncQueued_ = false;
    bool treeFileUnreadable_ = false;
    // Where the tree is written, as StartUp was told.
    fileio::FileEnv* env_ = nullptr;
    std::string treeFile_;
    std::unique_ptr<desktop::TZVTextTarget> ZVTextTarget2;
    // The category a drag over the tree shows as its drop place; empty when none.
    std::string highlightedPath_;
    // The category a drag of document rows started from, and whether they were dropped.
    QTreeWidgetItem* DragSourceCategory = nullptr;
    bool DocumentsDropped = false;
};
