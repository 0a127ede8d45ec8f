// The main window's side of the documents: the documents area is made here, and reaches the
// window only through what is given to it here.
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/window/main_form.h"
#include "ui_main_form.h"

void TForm1::CreateDocumentsArea() {
    docNameForm_ = new TDocNameForm(this);
    documentsArea_ = std::make_unique<DocumentsController>(
        *categoryState_,
        DocumentsController::Widgets{*ui->PZListView, *ui->MemoPad, *ui->CategorySplitter,
                                     *docNameForm_},
        documents_, *listState_, mainSettings_, *context_.clock, dateText_, *context_.fileEnv);
    // Tab goes from the tree to the list and on to the open document, and Shift+Tab back.
    QWidget::setTabOrder(ui->PZListView, ui->MemoPad);
    connect(documentsArea_.get(), &DocumentsController::enablingChanged, this,
            [this] { CheckEnabled(); });
    connect(documentsArea_.get(), &DocumentsController::statusChanged, this,
            [this](const std::string& text) { SetStatus(text); });
    // The editor area is made after this one.
    connect(documentsArea_.get(), &DocumentsController::editorStateChanged, this,
            [this] { editor_->MemoPadSelMove(); });
    connect(documentsArea_.get(), &DocumentsController::categoryListed, ui->TreeView1,
            [this] { ui->TreeView1->setFocus(); });
    QWidget::setTabOrder(ui->TreeView1, ui->PZListView);
}
