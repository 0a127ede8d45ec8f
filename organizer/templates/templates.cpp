// Templates of the main window: documents that new documents start from, and their fields.
#include "organizer/main_form.h"

void TForm1::MakeTemplateFieldClick() {
    // Will turn the editor's selection into a template field.
}
