// Commands on the editor's text: the clipboard, dates, undo.
#include "organizer/main_form.h"

void TForm1::UndoClick() {
    // Will undo the editor's last change.
}

void TForm1::RedoClick() {
    // Will redo the editor's last undone change.
}

void TForm1::CutCopyPasteDelete(int /*tag*/) {
    // Will cut (1), copy (2), paste (3), delete (4) or select all (5) in the active editor.
}

void TForm1::InsertDateClick(int /*tag*/) {
    // Will insert the date (1), the time (2) or both (3) at the caret.
}
