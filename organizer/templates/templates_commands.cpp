/*
 * Builds the templates area's command row, whose action reads the caller's unique_ptr at each run,
 * so that pointer must outlive the row.
 */
#include "organizer/templates/templates_commands.h"

#include "organizer/templates/templates_controller.h"

std::vector<CommandRow> TemplatesCommands(const std::unique_ptr<TemplatesController>& templates) {
    const auto& t = templates;
    return {
        {"MakeTemplateField1", "MakeTemplateFieldClick", "Make Template &Field", "Ctrl+T",
         EnableRule::kSelection, [&t] { t->MakeTemplateFieldClick(); }},
    };
}
