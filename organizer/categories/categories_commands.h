// The categories area's commands: new base and sub category, delete, rename and rebuild, and
// the button that drops down the new category menu.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class CategoriesController;

std::vector<CommandRow> CategoriesCommands(const std::unique_ptr<CategoriesController>& categories);
