// The main window's side of the editor pane: the editor area is made here, and reaches the
// window only through what is given to it here.
#include <QDir>
#include <QFile>
#include <memory>

#include "organizer/commands/clipboard_text.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/documents/open_document.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/importer/file_chooser_form.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "platform/shell_open.h"
#include "ui_main_form.h"

void TForm1::CreateEditorArea() {
    EditorController::Window window;
    window.selectedRows = [this] { return documentsArea_->SelectedRowCount(); };
    window.documentOpen = [this] {
        return open_.IsOpen() && !documentsArea_->CurrentDocumentDamaged();
    };
    window.clipboardHasText = [] { return ClipboardHoldsText(); };
    window.editorActive = [this] { return qobject_cast<MemoEdit*>(focusWidget()) != nullptr; };
    window.open = [](const std::string& target) { platform::OpenWithDesktop(target); };
    window.dialNumber = [this](const std::string& number) { whois_->DialNumber(number); };
    // The program's own chooser, which hands back the names' own bytes (Qt's leaves out a
    // name that is not UTF-8); it starts in the folder last chosen from, the home folder at
    // first.
    auto folder = std::make_shared<std::string>(QFile::encodeName(QDir::homePath()).toStdString());
    window.chooseFiles = [this, folder] {
        TFileChooserForm chooser(*context_.fileEnv, this);
        std::vector<std::string> files = chooser.ChooseFiles(*folder);
        *folder = chooser.Folder();
        return files;
    };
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
    editor_ = std::make_unique<EditorController>(std::move(window), w);
}

void TForm1::SetHotKeysForMemo() {
    ::SetHotKeysForMemo(*ui->MemoPad, static_cast<platform::TColor>(mainSettings_.HotSpotColor),
                        static_cast<platform::TColor>(mainSettings_.TemplateColor),
                        static_cast<platform::TColor>(mainSettings_.PhoneColor));
    // At start and after the options dialog's OK the background may be new; the mark after
    // the last character takes its inverse, so that it shows.
    ui->MemoPad->SetEndOfTextMarkColor(MemoEdit::Inverse(ui->MemoPad->BackgroundColor()));
}
