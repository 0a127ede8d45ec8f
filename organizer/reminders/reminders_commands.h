// The reminders area's commands: Set Reminder and Clear Reminder.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class RemindersController;

// Set Reminder first brings the window's commands up to the selection with checkCommands.
std::vector<CommandRow> RemindersCommands(const std::unique_ptr<RemindersController>& reminders,
                                          std::function<void()> checkCommands);
