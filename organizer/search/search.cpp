// The main window's side of the power search: the handlers forward to the search area, and
// the area reaches the window only through what is given to it here.
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/main_form.h"
#include "organizer/search/power_search_form.h"
#include "organizer/search/search_controller.h"

void TForm1::CreateSearchArea() {
    SearchController::Window window;
    window.saveOpenDocument = [this] { CheckToSaveUpdatedDocument(); };
    window.isSelected = [this](const std::string& path) {
        const QTreeWidgetItem* selected = SelectedCategory();
        return selected != nullptr && GetCategoryPath(selected) == path;
    };
    window.listCategory = [this](const std::string& path) {
        return categoriesArea_->ListCategoryOf(path);
    };
    window.openDocument = [this](const std::string& name) {
        if (SelectedCategory() == nullptr || !documentsArea_->SelectListRowNamed(name)) {
            return false;
        }
        PZListViewClick();
        return true;
    };
    search_ = std::make_unique<SearchController>(std::move(window));
}

void TForm1::SetSearchForm(TESearchForm* form) {
    search_->SetSearchForm(form);
}

void TForm1::s1Click() {
    search_->s1Click();
}

void TForm1::ShowSearchHit(const std::string& categoryPath, const std::string& name) {
    search_->ShowSearchHit(categoryPath, name);
}
