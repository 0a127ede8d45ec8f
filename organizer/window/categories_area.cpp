// The main window's side of the categories: the categories area is made here, and reaches
// the window only through what is given to it here.
#include "organizer/categories/categories_controller.h"
#include "organizer/templates/templates_controller.h"
#include "organizer/window/main_form.h"
#include "ui_main_form.h"

void TForm1::CreateCategoriesArea() {
    categoriesArea_ = std::make_unique<CategoriesController>(
        CategoriesController::Widgets{*ui->TreeView1, *ui->CatRenameEdit, *ui->MemoPad,
                                      *ui->NewCategoryDropBtn, commands_->Menu("NewCatPopup"),
                                      *docNameForm_},
        documents_, *listState_, *categoryState_, *documentsArea_, folderIcon_);
    connect(categoriesArea_.get(), &CategoriesController::enablingChanged, this,
            [this] { CheckEnabled(); });
    connect(categoriesArea_.get(), &CategoriesController::statusChanged, this,
            [this](const std::string& text) { SetStatus(text); });
    // The templates area is made after this one.
    connect(categoriesArea_.get(), &CategoriesController::popupOpening, this, [this] {
        if (templates_) templates_->FillTemplateMenu();
    });
}
