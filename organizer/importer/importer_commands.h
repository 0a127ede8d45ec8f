// The importer area's commands: Import Document, Merge Selected and the tray's Paste New
// Document.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class ImporterController;

std::vector<CommandRow> ImporterCommands(const std::unique_ptr<ImporterController>& importer);
