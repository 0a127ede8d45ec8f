/*
 * Brings the search window to the front and opens a search hit in the main window. A hit is saved
 * for, listed and opened in that order, since its row can be picked by name only once its category
 * is listed.
 */
#include "organizer/search/search_controller.h"

#include <QWidget>

#include "organizer/categories/categories_controller.h"
#include "organizer/documents/documents_controller.h"

void SearchController::SetSearchForm(QWidget* form) {
    form_ = form;
    emit searchFormChanged(form);
}

void SearchController::s1Click() {
    if (form_ == nullptr) return;
    form_->show();
    form_->raise();
    form_->activateWindow();
}

bool SearchController::IsSelected(const std::string& path) const {
    const QTreeWidgetItem* selected = categoriesArea_.SelectedCategory();
    return selected != nullptr && categoriesArea_.GetCategoryPath(selected) == path;
}

bool SearchController::OpenListedDocument(const std::string& name) {
    if (categoriesArea_.SelectedCategory() == nullptr || !documentsArea_.SelectListRowNamed(name))
        return false;
    documentsArea_.PZListViewClick();
    return true;
}

void SearchController::ShowSearchHit(const std::string& categoryPath, const std::string& name) {
    documentsArea_.CheckToSaveUpdatedDocument();
    // An already selected category is not listed again; if listing fails, the method stops with
    // the save already done and no row touched.
    if (!IsSelected(categoryPath) && !categoriesArea_.ListCategoryOf(categoryPath)) return;
    OpenListedDocument(name);
}
