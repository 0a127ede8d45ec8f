// The main window's side of the power search: the search area is made here, and reaches the
// window only through what is given to it here.
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/search/power_search_form.h"
#include "organizer/search/search_controller.h"
#include "organizer/window/main_form.h"

void TForm1::CreateSearchArea() {
    SearchController::Window window;
    window.saveOpenDocument = [this] { documentsArea_->CheckToSaveUpdatedDocument(); };
    window.isSelected = [this](const std::string& path) {
        const QTreeWidgetItem* selected = categoriesArea_->SelectedCategory();
        return selected != nullptr && categoriesArea_->GetCategoryPath(selected) == path;
    };
    window.listCategory = [this](const std::string& path) {
        return categoriesArea_->ListCategoryOf(path);
    };
    window.openDocument = [this](const std::string& name) {
        if (categoriesArea_->SelectedCategory() == nullptr ||
            !documentsArea_->SelectListRowNamed(name)) {
            return false;
        }
        documentsArea_->PZListViewClick();
        return true;
    };
    search_ = std::make_unique<SearchController>(std::move(window));
}
