// Links of the main window: the list of web and e-mail links behind the tray's menu.
#include "organizer/main_form.h"

void TForm1::FillURLList(int /*kind*/) {
    // Will fill the link list from the link database.
}

void TForm1::AddURLsToMenu() {
    // Will put the link list into the tray's "URL List" menu.
}

void TForm1::AddToURLClick() {
    // Will store the editor's selected link in the link list.
}
