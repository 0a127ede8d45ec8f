#include "organizer/links/links_commands.h"

#include "organizer/links/links_controller.h"

std::vector<CommandRow> LinksCommands(const std::unique_ptr<LinksController>& links) {
    const auto& l = links;
    return {
        // Enabled by the links area for the link under a right-click in the editor.
        {"AddToURL", "AddToURLClick", "Add To URL List", "", EnableRule::kOwn,
         [&l] { l->AddToURLClick(); }},
    };
}
