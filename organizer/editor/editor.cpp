// The editor pane of the main window: its gutter, its position display and its hot spots.
#include "organizer/main_form.h"
#include "ui_main_form.h"

void TForm1::GutterBtnClick() {
    ui->PlusGutter1->setVisible(ui->GutterBtn->isChecked());
}

void TForm1::RefreshEditorState() {
    // Will show the caret position and enable the editing buttons by the editor's state.
}

void TForm1::SetHotKeysForMemo() {
    // Will give the link highlighter its prefixes and the hot-spot colours.
}

void TForm1::BoldBtnClick() {
    // Will switch bold on or off for the selection.
}

void TForm1::ItalicBtnClick() {
    // Will switch italics on or off for the selection.
}

void TForm1::UnderlineBtnClick() {
    // Will switch underlining on or off for the selection.
}

void TForm1::HighlightBtnClick() {
    // Will switch highlighting on or off for the selection.
}

void TForm1::AltFontBtnClick() {
    // Will switch the alternate font on or off for the selection.
}

void TForm1::ClearBookmarks1Click() {
    // Will remove every bookmark of the open document.
}

void TForm1::InsertHotlinktoFilePopClick() {
    // Will insert links to the chosen files at the caret.
}
