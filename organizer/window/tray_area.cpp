// The main window's side of the tray: the tray area is made here, and reaches the window only
// through what is given to it here.
#include "organizer/commands/tray_controller.h"
#include "organizer/window/main_form.h"
#include "platform/bitmaps.h"

void TForm1::CreateTrayIcon() {
    // Power Search goes to the tray with the main window: the search area hands its window on
    // (search_area.cpp).
    tray_ = std::make_unique<TrayController>(*this, platform::ApplicationIcon());
}
