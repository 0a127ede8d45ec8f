// The link list's command: the editor pop-up's Add To URL List.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class LinksController;

std::vector<CommandRow> LinksCommands(const std::unique_ptr<LinksController>& links);
