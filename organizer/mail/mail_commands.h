// The mail area's commands: the Send To menu's MAPI E-Mail and Internal E-Mail.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class MailController;

std::vector<CommandRow> MailCommands(const std::unique_ptr<MailController>& mail);
