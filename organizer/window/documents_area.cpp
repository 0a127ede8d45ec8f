// The main window's side of the documents: the documents area is made here, and reaches the
// window only through what is given to it here.
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/window/main_form.h"
#include "ui_main_form.h"

void TForm1::CreateDocumentsArea() {
    DocumentsController::Window window;
    window.running = [this] { return shown_ && !closed_ && !closing_; };
    window.checkEnabled = [this] { CheckEnabled(); };
    window.setStatus = [this](const std::string& text) { SetStatus(text); };
    window.categorySelected = [this] { return categoriesArea_->SelectedCategory() != nullptr; };
    window.selectedCategoryPath = [this] {
        return categoriesArea_->GetCategoryPath(categoriesArea_->SelectedCategory());
    };
    window.now = [this] { return common::FromQDateTime(context_.clock->Now()); };
    window.refreshEditorState = [this] { editor_->MemoPadSelMove(); };
    window.focusTree = [this] { ui->TreeView1->setFocus(); };
    docNameForm_ = new TDocNameForm(this);
    documentsArea_ = std::make_unique<DocumentsController>(
        std::move(window),
        DocumentsController::Widgets{*ui->PZListView, *ui->MemoPad, *ui->CategorySplitter,
                                     *docNameForm_},
        documents_, *listState_, mainSettings_, dateText_, *context_.fileEnv);
    // Tab goes from the tree to the list and on to the open document, and Shift+Tab back.
    QWidget::setTabOrder(ui->TreeView1, ui->PZListView);
}
