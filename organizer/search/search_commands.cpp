/*
 * Builds the command row that starts the power search; its handler reads the caller's pointer only
 * when run, so that pointer must outlive the row.
 */
#include "organizer/search/search_commands.h"

#include "organizer/search/search_controller.h"

std::vector<CommandRow> SearchCommands(const std::unique_ptr<SearchController>& search) {
    const auto& s = search;
    return {
        {"PowerSearch1", "s1Click", "&Power Search", "Ctrl+Shift+F", EnableRule::kAlways,
         [&s] { s->s1Click(); }},
    };
}
