// The main window's side of the power search: showing its window and opening a hit.
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/main_form.h"
#include "organizer/search/power_search_form.h"
#include "ui_main_form.h"

void TForm1::s1Click() {
    if (ESearchForm == nullptr) return;
    ESearchForm->show();
    ESearchForm->raise();
    ESearchForm->activateWindow();
}

void TForm1::ShowSearchHit(const std::string& categoryPath, const std::string& name) {
    CheckToSaveUpdatedDocument();
    QTreeWidgetItem* selected = SelectedCategory();
    if (selected == nullptr || GetCategoryPath(selected) != categoryPath) {
        // The hit's category holds a document, so it belongs in the tree even where the tree
        // lost it; looking it up by its whole path never lists a neighbour in its place.
        BuildLimb(*ui->TreeView1, categoryPath, folderIcon_);
        QTreeWidgetItem* category = LookupCategory(*ui->TreeView1, categoryPath);
        if (category == nullptr) return;
        SelectCategoryItem(*ui->TreeView1, category);
        TreeView1aClick();
    }
    if (SelectedCategory() != nullptr && documentsArea_->SelectListRowNamed(name)) {
        PZListViewClick();
    }
}
