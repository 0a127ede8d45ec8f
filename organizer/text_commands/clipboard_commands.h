// The clipboard commands, undo and redo, and date insertion, each as the Edit menu's item, the
// editor pop-up's item or the tool bar's button.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class ClipboardController;

std::vector<CommandRow> ClipboardCommands(const std::unique_ptr<ClipboardController>& clipboard);
