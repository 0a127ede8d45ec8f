// The options dialog of the main window.
#include "organizer/main_form.h"

void TForm1::Options1Click() {
    // Will show the options dialog and apply what it changed.
}
