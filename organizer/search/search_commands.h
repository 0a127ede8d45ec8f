// The search area's command: Power Search.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class SearchController;

std::vector<CommandRow> SearchCommands(const std::unique_ptr<SearchController>& search);
