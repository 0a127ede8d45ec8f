// The options area's command: Options.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class OptionsController;

std::vector<CommandRow> OptionsCommands(const std::unique_ptr<OptionsController>& options);
