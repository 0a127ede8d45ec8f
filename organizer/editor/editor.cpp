// The main window's side of the editor pane: the handlers forward to the editor area, which
// reaches the window only through what is given to it here.
#include <QFileDialog>

#include "organizer/commands/clipboard_text.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/documents/open_document.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/main_form.h"
#include "platform/shell_open.h"
#include "ui_main_form.h"

// Needs the generated widgets and commands_ to exist already, as their pointers are taken here.
// The callbacks capture the form and read its state when called, not now, so they follow later
// changes of the open document or the focus.
void TForm1::CreateEditorArea() {
    EditorController::Window window;
    window.selectedRows = [this] { return SelectedRowCount(); };
    // The damage check is asked only when something is open, because && stops at the first false.
    window.documentOpen = [this] {
        return open_.IsOpen() && !documentsArea_->CurrentDocumentDamaged();
    };
    window.clipboardHasText = [] { return ClipboardHoldsText(); };
    // The cast gives null both for no focus widget and for one of another class, so either counts
    // as inactive.
    window.editorActive = [this] { return qobject_cast<MemoEdit*>(focusWidget()) != nullptr; };
    window.open = [](const std::string& target) { platform::OpenWithDesktop(target); };
    window.dialNumber = [this](const std::string& number) { Dialnumber(number); };
    window.chooseFiles = [this] {
        std::vector<std::string> files;
        // A cancelled dialog returns an empty list, so the loop adds nothing and the caller gets
        // no files.
        for (const QString& file : QFileDialog::getOpenFileNames(this)) {
            files.push_back(file.toStdString());
        }
        return files;
    };
    EditorController::Widgets w;
    w.memo = ui->MemoPad;
    w.gutter = ui->PlusGutter1;
    w.gutterBtn = ui->GutterBtn;
    // The order is fixed by the array in Widgets: a button put in another place would stand for
    // another style.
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

// Valid only after CreateEditorArea; before that editor_ is null, and the handlers below depend on
// it in the same way.
EditorController& TForm1::Editor() {
    return *editor_;
}

void TForm1::GutterBtnClick() {
    editor_->GutterBtnClick();
}

// Takes the same path as a caret move, so the position panel and the tool buttons are brought up
// to date together.
void TForm1::RefreshEditorState() {
    editor_->MemoPadSelMove();
}

// The leading "::" picks the free function; without it the name would find this method, which
// takes no arguments.
void TForm1::SetHotKeysForMemo() {
    ::SetHotKeysForMemo(*ui->MemoPad, static_cast<platform::TColor>(mainSettings_.HotSpotColor),
                        static_cast<platform::TColor>(mainSettings_.TemplateColor),
                        static_cast<platform::TColor>(mainSettings_.PhoneColor));
    // At start and after the options dialog's OK the background may be new; the mark after
    // the last character takes its inverse, so that it shows.
    ui->MemoPad->SetEndOfTextMarkColor(MemoEdit::Inverse(ui->MemoPad->BackgroundColor()));
}

// The style handlers differ only in the code they pass; StyleBtnClick does the work for them.
void TForm1::BoldBtnClick() {
    editor_->StyleBtnClick(editing::kBoldCode);
}

void TForm1::ItalicBtnClick() {
    editor_->StyleBtnClick(editing::kItalicCode);
}

void TForm1::UnderlineBtnClick() {
    editor_->StyleBtnClick(editing::kUnderlineCode);
}

void TForm1::HighlightBtnClick() {
    editor_->StyleBtnClick(editing::kHighlightCode);
}

void TForm1::AltFontBtnClick() {
    editor_->StyleBtnClick(editing::kAltFontCode);
}

void TForm1::ClearBookmarks1Click() {
    editor_->ClearBookmarks1Click();
}

void TForm1::InsertHotlinktoFilePopClick() {
    editor_->InsertHotlinktoFilePopClick();
}
