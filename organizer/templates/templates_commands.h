// The templates area's command: Make Template Field.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class TemplatesController;

std::vector<CommandRow> TemplatesCommands(const std::unique_ptr<TemplatesController>& templates);
