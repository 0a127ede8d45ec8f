// The main window's side of the categories: the categories area is made here, and reaches
// the window only through what is given to it here.
#include "organizer/categories/categories_controller.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/templates/templates_controller.h"
#include "organizer/window/main_form.h"
#include "store/category_tree.h"
#include "ui_main_form.h"

void TForm1::CreateCategoriesArea() {
    CategoriesController::Window window;
    window.running = [this] { return shown_ && !closed_ && !closing_; };
    window.checkEnabled = [this] { CheckEnabled(); };
    window.setStatus = [this](const std::string& text) { SetStatus(text); };
    window.saveTree = [this] {
        store::SaveTreeToFile(*context_.fileEnv, TreeFilePath(), CategoryNodes(*ui->TreeView1));
    };
    window.fillTemplateMenu = [this] {
        if (templates_) templates_->FillTemplateMenu();
    };
    categoriesArea_ = std::make_unique<CategoriesController>(
        std::move(window),
        CategoriesController::Widgets{*ui->TreeView1, *ui->CatRenameEdit, *ui->MemoPad,
                                      *ui->NewCategoryDropBtn, commands_->Menu("NewCatPopup"),
                                      *docNameForm_},
        documents_, *listState_, *documentsArea_, folderIcon_);
}
