// Templates of the main window: documents that new documents start from, and their fields.
#include "organizer/main_form.h"
#include "organizer/templates/templates_controller.h"

void TForm1::MakeTemplateFieldClick() {
    templates_->MakeTemplateFieldClick();
}
