#include "organizer/search/search_controller.h"

#include <QWidget>

void SearchController::s1Click() {
    if (form_ == nullptr) return;
    form_->show();
    form_->raise();
    form_->activateWindow();
}

void SearchController::ShowSearchHit(const std::string& categoryPath, const std::string& name) {
    window_.saveOpenDocument();
    if (!window_.isSelected(categoryPath) && !window_.listCategory(categoryPath)) return;
    window_.openDocument(name);
}
