// The link list when the main window is first shown.
#include <exception>

#include "fileio/file_env.h"
#include "organizer/links/links_controller.h"
#include "platform/application.h"

void LinksController::StartUp(fileio::FileEnv& env, const std::string& urlListFile) {
    if (!env.Exists(urlListFile)) return;
    try {
        FillURLList(1);
    } catch (const std::exception& e) {
        // The rest of the start goes on.
        Clear();
        platform::ErrorLater(e.what());
    }
    AddURLsToMenu();
}
