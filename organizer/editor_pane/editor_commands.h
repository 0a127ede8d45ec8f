// The editor pane's commands: Insert Hot Link to File, Clear Bookmarks, and the tool bar's
// style and gutter buttons.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class EditorController;

std::vector<CommandRow> EditorCommands(const std::unique_ptr<EditorController>& editor);
