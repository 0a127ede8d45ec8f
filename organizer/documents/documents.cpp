// The main window's side of the documents: the handlers forward to the documents area, and
// the area reaches the window only through what is given to it here.
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/main_form.h"
#include "ui_main_form.h"

// Must run before any method below, as they all go through documentsArea_, and after ui is set up,
// whose widgets are handed over here. The callbacks hold this and read the window's state when
// called, so they must not run once the form is gone.
void TForm1::CreateDocumentsArea() {
    DocumentsController::Window window;
    window.running = [this] { return shown_ && !closed_; };
    window.checkEnabled = [this] { CheckEnabled(); };
    window.setStatus = [this](const std::string& text) { SetStatus(text); };
    window.categorySelected = [this] { return SelectedCategory() != nullptr; };
    window.selectedCategoryPath = [this] { return GetCategoryPath(SelectedCategory()); };
    window.now = [this] { return common::FromQDateTime(context_.clock->Now()); };
    window.refreshEditorState = [this] { RefreshEditorState(); };
    window.focusTree = [this] { ui->TreeView1->setFocus(); };
    // Made before the area, which is handed a reference to it.
    docNameForm_ = new TDocNameForm(this);
    documentsArea_ = std::make_unique<DocumentsController>(
        std::move(window),
        DocumentsController::Widgets{*ui->PZListView, *ui->MemoPad, *ui->CategorySplitter,
                                     *docNameForm_},
        documents_, open_, mainSettings_, dateText_, *context_.fileEnv);
    // Tab goes from the tree to the list and on to the open document, and Shift+Tab back.
    QWidget::setTabOrder(ui->TreeView1, ui->PZListView);
}

int TForm1::SelectedRowCount() const {
    return documentsArea_->SelectedRowCount();
}

bool TForm1::RecordExists(const std::string& key) {
    return documentsArea_->RecordExists(key);
}

void TForm1::Add_UpdateToDB(const std::string& categoryPath, int row) {
    documentsArea_->Add_UpdateToDB(categoryPath, row);
}

// An open document that still has its row goes under the key it was opened with, even if another
// category is selected by now; otherwise the current row is saved under the listed category.
void TForm1::MoveDocumentToDB() {
    documentsArea_->MoveDocumentToDB();
}

// Saves only an edited, undamaged document whose row is still listed. The row takes the new
// modified time first, as the stored header is built from it; if storing throws, the old time is
// put back.
void TForm1::CheckToSaveUpdatedDocument() {
    documentsArea_->CheckToSaveUpdatedDocument();
}

void TForm1::LoadDocumentFromList() {
    documentsArea_->LoadDocumentFromList();
}

void TForm1::FillMemo(const std::string& text) {
    documentsArea_->FillMemo(text);
}

void TForm1::AppDeactivate() {
    documentsArea_->AppDeactivate();
}

void TForm1::TreeView1aClick() {
    documentsArea_->TreeView1aClick();
}

void TForm1::AddToList(const common::DocumentListing& listing) {
    documentsArea_->AddToList(listing);
}

void TForm1::PerformListViewSort() {
    documentsArea_->PerformListViewSort();
}

void TForm1::PZListViewClick() {
    documentsArea_->PZListViewClick();
}

void TForm1::SaveBtnClick() {
    documentsArea_->SaveBtnClick();
}

int TForm1::PZListViewCompareItems(const QTreeWidgetItem& a, const QTreeWidgetItem& b,
                                   int column) const {
    return documentsArea_->PZListViewCompareItems(a, b, column);
}

// With column 1 ascending, a click on column 1 turns it descending; a click on column 2 then sorts
// that descending too.
void TForm1::PZListViewHeaderClick(int column) {
    documentsArea_->PZListViewHeaderClick(column);
}

void TForm1::ReturnValidDocumentName(const std::string& name, std::string& result) {
    documentsArea_->ReturnValidDocumentName(name, result);
}

void TForm1::NewDocumentClick() {
    documentsArea_->NewDocumentClick();
}

void TForm1::AddNewDocument(const std::string& name, const std::string& text) {
    documentsArea_->AddNewDocument(name, text);
}

void TForm1::RenameDocumentClick() {
    documentsArea_->RenameDocumentClick();
}

void TForm1::DeleteDocumentClick() {
    documentsArea_->DeleteDocumentClick();
}

// A key without a record ends it with no question. With quiet set only the record goes; the rows
// and the editor stay as they are.
void TForm1::DeleteActualDocument(const std::string& key, bool quiet) {
    documentsArea_->DeleteActualDocument(key, quiet);
}

// True means the key is used up, as for Delete and Insert; Up, Down, Home and End return false, so
// the list still moves.
bool TForm1::PZListViewKeyDown(int key) {
    return documentsArea_->PZListViewKeyDown(key);
}

void TForm1::SaveDocumentClick() {
    documentsArea_->SaveDocumentClick();
}

// Writes the editor's text, unsaved edits included, without the record's header.
void TForm1::SaveDocumentAs(const std::string& fileName) {
    documentsArea_->SaveDocumentAs(fileName);
}
