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
