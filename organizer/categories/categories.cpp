// The main window's side of the categories: the handlers forward to the categories area, and
// the area reaches the window only through what is given to it here.
#include "organizer/categories/categories_controller.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/main_form.h"
#include "organizer/templates/templates_controller.h"
#include "store/category_tree.h"
#include "ui_main_form.h"

// Must run before any forwarding method below, since they use categoriesArea_ without a null
// check. The lambdas capture this, so they read the window's members at each call and must not
// outlive it.
void TForm1::CreateCategoriesArea() {
    CategoriesController::Window window;
    // True only between showing and closing: shown_ true with closed_ false gives true, any other
    // pair false.
    window.running = [this] { return shown_ && !closed_; };
    window.checkEnabled = [this] { CheckEnabled(); };
    window.setStatus = [this](const std::string& text) { SetStatus(text); };
    window.saveTree = [this] {
        store::SaveTreeToFile(*context_.fileEnv, TreeFilePath(), CategoryNodes(*ui->TreeView1));
    };
    // templates_ is tested at each call, so a menu request while there is no templates area does
    // nothing.
    window.fillTemplateMenu = [this] {
        if (templates_) templates_->FillTemplateMenu();
    };
    categoriesArea_ = std::make_unique<CategoriesController>(
        std::move(window),
        CategoriesController::Widgets{*ui->TreeView1, *ui->CatRenameEdit, *ui->PZListView,
                                      *ui->MemoPad, *ui->NewCategoryDropBtn,
                                      commands_->Menu("NewCatPopup"), *docNameForm_},
        documents_, open_, *documentsArea_, folderIcon_);
}

std::string TForm1::GetCategoryPath(const QTreeWidgetItem* item) const {
    return categoriesArea_->GetCategoryPath(item);
}

QTreeWidgetItem* TForm1::SelectedCategory() const {
    return categoriesArea_->SelectedCategory();
}

QTreeWidgetItem* TForm1::FindCategory(const std::string& path) {
    return categoriesArea_->FindCategory(path);
}

// Saves the open document first, because the rebuild empties list and editor; with no stored paths
// it falls back to one default category.
void TForm1::BuildTree() {
    categoriesArea_->BuildTree();
}

void TForm1::NewBaseCategoryClick() {
    categoriesArea_->NewBaseCategoryClick();
}

void TForm1::NewSubCategoryClick() {
    categoriesArea_->NewSubCategoryClick();
}

// With base false and no category selected this returns before asking for a name.
void TForm1::AddACategory(bool base) {
    categoriesArea_->AddACategory(base);
}

void TForm1::DeleteCategoryClick() {
    categoriesArea_->DeleteCategoryClick();
}

// Deletes the selected category's documents but leaves its tree item, which DeleteCategoryClick
// removes afterwards.
void TForm1::DeleteLimb() {
    categoriesArea_->DeleteLimb();
}

void TForm1::RenameCategoryClick() {
    categoriesArea_->RenameCategoryClick();
}

void TForm1::CatRenameEditKeyDown(int key) {
    categoriesArea_->CatRenameEditKeyDown(key);
}

// True means the typed text is refused and the key press goes no further.
bool TForm1::CatRenameEditKeyPress(const QString& typed) {
    return categoriesArea_->CatRenameEditKeyPress(typed);
}

void TForm1::CatRenameEditExit() {
    categoriesArea_->CatRenameEditExit();
}

// The records are renamed before the tree item, so a refused rename leaves the tree unchanged.
void TForm1::PerformRenameCategory(const std::string& newName) {
    categoriesArea_->PerformRenameCategory(newName);
}

void TForm1::RebuildCategories1Click() {
    categoriesArea_->RebuildCategories1Click();
}

void TForm1::NewCategoryDropBtnClick() {
    categoriesArea_->NewCategoryDropBtnClick();
}

void TForm1::CategoryPopupPopup() {
    categoriesArea_->CategoryPopupPopup();
}

void TForm1::TreeView1aKeyDown(int key) {
    categoriesArea_->TreeView1aKeyDown(key);
}

// Runs a whole drag: BeginDocumentDrag, the blocking drag loop, then PZListViewEndDrag.
void TForm1::PZListViewMouseMove() {
    categoriesArea_->PZListViewMouseMove();
}

void TForm1::BeginDocumentDrag() {
    categoriesArea_->BeginDocumentDrag();
}

// Selects the target even when it answers false, so the end of the drag has to select the source
// again.
bool TForm1::TreeView1aDragOver(QTreeWidgetItem* target) {
    return categoriesArea_->TreeView1aDragOver(target);
}

void TForm1::TreeView1aDragDrop(QTreeWidgetItem* target) {
    categoriesArea_->TreeView1aDragDrop(target);
}

// Moves the selected rows only if a drop was recorded.
void TForm1::PZListViewEndDrag() {
    categoriesArea_->PZListViewEndDrag();
}

void TForm1::MoveDocument(const std::string& sourcePath, const std::string& targetPath,
                          const std::string& name) {
    categoriesArea_->MoveDocument(sourcePath, targetPath, name);
}
