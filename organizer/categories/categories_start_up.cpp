// The category tree when the main window is first shown: read from the tree file, rebuilt from
// the document keys, or on a first run the one default category.
#include "fileio/file_env.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/document_list_state.h"
#include "store/category_tree.h"

namespace {

constexpr const char* kDefaultCategory = "Default Category";

}  // namespace

CategoriesController::StartedFrom CategoriesController::StartUp(fileio::FileEnv& env,
                                                                const std::string& treeFile,
                                                                const std::string& databaseFile) {
    env_ = &env;
    treeFile_ = treeFile;
    const fileio::FileStamp stamp = env.Stat(treeFile);
    if (stamp.exists && stamp.size > 0) {
        std::vector<store::CategoryNode> roots;
        try {
            store::LoadTreeFromFile(env, treeFile, roots);
        } catch (...) {
            treeFileUnreadable_ = true;
            FillCategoryTree(tree_, roots, folderIcon_);
            throw;
        }
        FillCategoryTree(tree_, roots, folderIcon_);
        return StartedFrom::kTreeFile;
    }
    if (env.Exists(databaseFile)) {
        BuildTree();
        return StartedFrom::kDocumentKeys;
    }
    QTreeWidgetItem* category = AddCategoryItem(tree_, nullptr, kDefaultCategory, folderIcon_);
    tree_.setCurrentItem(category);
    list_.SetListedCategory(GetCategoryPath(category));
    store::SaveTreeToFile(env, treeFile, CategoryNodes(tree_));
    return StartedFrom::kFirstRun;
}
