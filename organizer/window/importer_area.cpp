// The main window's side of the documents made from outside the editor: the importer area is
// made here with what it uses, and what it tells is connected here.
#include "organizer/importer/importer_controller.h"
#include "organizer/window/main_form.h"
#include "ui_main_form.h"

void TForm1::CreateImporterArea() {
    importer_ = std::make_unique<ImporterController>(
        documents_, *context_.fileEnv,
        ImporterController::Parts{*categoryState_, *categoriesArea_, *listState_, *documentsArea_,
                                  *docNameForm_, mainSettings_, *context_.clock, dateText_,
                                  &lockWait_, *this});
    connect(importer_.get(), &ImporterController::statusChanged, this, &TForm1::SetStatus);
    connect(importer_.get(), &ImporterController::enabledStateChanged, this, &TForm1::CheckEnabled);
    connect(importer_.get(), &ImporterController::importingFiles, ui->MemoPad,
            &MemoEdit::ClearBookmarks);
}
