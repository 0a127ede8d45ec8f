// The main window's side of the global hot keys: the hot keys area is made here, and reaches
// the window only through what is given to it here.
#include "organizer/commands/hot_keys_controller.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/window/main_form.h"

void TForm1::CreateHotKeysArea() {
    hotKeys_ = std::make_unique<HotKeysController>(*this, open_.Busy());
    // The importer makes the new document; it is made after the hot keys.
    connect(hotKeys_.get(), &HotKeysController::loadFromClipboard, this,
            [this] { importer_->PerformLoadFromClipboard(); });
}
