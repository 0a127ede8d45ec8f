// The documents area's commands: Save, and New, Save As, Rename and Delete Document.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class DocumentsController;

// The area is made after the window's command table (it is given the table's actions), so its
// rows reach it when they run.
std::vector<CommandRow> DocumentsCommands(const std::unique_ptr<DocumentsController>& documents);
