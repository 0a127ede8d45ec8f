// The main window's side of the editor pane: the editor area is made here from the list's
// shared state and the file chooser, and the links and numbers clicked in it go to the desktop
// and to dialling.
#include <memory>

#include "organizer/documents/document_list_state.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/files_chooser.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "platform/shell_open.h"
#include "ui_main_form.h"

void TForm1::CreateEditorArea() {
    fileLinkChooser_ = std::make_unique<FileChooserDialog>(*context_.fileEnv, *this);
    EditorController::Widgets w;
    w.memo = ui->MemoPad;
    w.gutter = ui->PlusGutter1;
    w.gutterBtn = ui->GutterBtn;
    w.styleBtns = {ui->BoldBtn, ui->ItalicBtn, ui->UnderlineBtn, ui->HighlightBtn, ui->AltFontBtn};
    w.lblOffset = ui->LblOffset;
    w.lblPar = ui->LblPar;
    w.lblLine = ui->LblLine;
    w.lblCol = ui->LblCol;
    w.lblOverwrite = ui->LblOverwrite;
    w.undoBtn = ui->UndoBtn;
    w.redoBtn = ui->RedoBtn;
    w.pasteBtn = ui->PasteBtn;
    w.copyBtn = ui->CopyBtn;
    w.cutBtn = ui->CutBtn;
    w.printBtn = ui->PrintBtn;
    w.saveBtn = ui->SaveBtn;
    w.saveItem = &commands_->Action("Save1");
    editor_ = std::make_unique<EditorController>(*listState_, *fileLinkChooser_, w);
    connect(editor_.get(), &EditorController::linkClicked, this,
            [](const std::string& target) { platform::OpenWithDesktop(target); });
    connect(editor_.get(), &EditorController::numberClicked, this,
            [this](const std::string& number) { whois_->DialNumber(number); });
}

void TForm1::SetHotKeysForMemo() {
    ::SetHotKeysForMemo(*ui->MemoPad, static_cast<platform::TColor>(mainSettings_.HotSpotColor),
                        static_cast<platform::TColor>(mainSettings_.TemplateColor),
                        static_cast<platform::TColor>(mainSettings_.PhoneColor));
    // At start and after the options dialog's OK the background may be new; the mark after
    // the last character takes its inverse, so that it shows.
    ui->MemoPad->SetEndOfTextMarkColor(MemoEdit::Inverse(ui->MemoPad->BackgroundColor()));
}
