// The main window's side of the power search: the search area is made here, and reaches the
// window only through what is given to it here.
#include "organizer/commands/tray_controller.h"
#include "organizer/search/search_controller.h"
#include "organizer/window/main_form.h"

void TForm1::CreateSearchArea() {
    search_ = std::make_unique<SearchController>(*categoriesArea_, *documentsArea_);
    // Power Search goes to the tray with the main window.
    connect(search_.get(), &SearchController::searchFormChanged, this,
            [this](QWidget* form) { tray_->SetCompanion(form); });
}
