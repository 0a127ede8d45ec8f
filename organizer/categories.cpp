// Categories of the main window: the path of a category, finding one by its path and
// rebuilding the tree from the keys of the document database.
#include "common/category_path.h"
#include "common/document_key.h"
#include "organizer/category_tree_view.h"
#include "organizer/document_list.h"
#include "organizer/main_form.h"
#include "store/qdb.h"
#include "ui_main_form.h"

std::string TForm1::GetCategoryPath(const QTreeWidgetItem* item) const {
    return common::CategoryPathFromItemPath(ItemPathOf(item));
}

QTreeWidgetItem* TForm1::SelectedCategory() const {
    return ui->TreeView1->currentItem();
}

QTreeWidgetItem* TForm1::FindCategory(const std::string& path) {
    return ::FindCategory(*ui->TreeView1, path, folderIcon_);
}

void TForm1::BuildTree() {
    // The rebuild empties the list and the editor: the open document is saved first.
    CheckToSaveUpdatedDocument();
    QTreeWidget& tree = *ui->TreeView1;
    std::unique_ptr<store::TQDB> db = NewDatabase();
    db->SetFileName(DataBasePath);
    if (db->Count() == 0) {
        db->Close();
        db.reset();
        QTreeWidgetItem* category = AddCategoryItem(tree, nullptr, "Default Category", folderIcon_);
        tree.setCurrentItem(category);
        const std::string now = NowText();
        QTreeWidgetItem* row = AddListRow(*ui->PZListView, {"Default Document", " ", now, now}, 0);
        ui->PZListView->setCurrentItem(row);
        ui->MemoPad->Clear();
        MoveDocumentToDB();
        return;
    }
    tree.clear();
    ui->PZListView->clear();
    ui->MemoPad->Clear();
    std::vector<std::string> keys;
    db->ListKeys(keys);
    db->Close();
    tree.setUpdatesEnabled(false);
    for (const std::string& key : keys) {
        std::size_t last = key.rfind('_');
        BuildLimb(tree, last == std::string::npos ? key : key.substr(0, last), folderIcon_);
    }
    tree.setUpdatesEnabled(true);
}
