/*
 * Builds the command row that opens the options dialog.
 */
#include "organizer/options/options_commands.h"

#include "organizer/options/options_controller.h"

std::vector<CommandRow> OptionsCommands(const std::unique_ptr<OptionsController>& options) {
    // The handler refers to the caller's pointer itself, which must outlive the row.
    const auto& o = options;
    return {
        {"Options1", "Options1Click", "&Options...", "", EnableRule::kAlways,
         [&o] { o->Options1Click(); }},
    };
}
