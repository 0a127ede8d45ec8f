// The whois area's command: Import Whois.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class WhoisController;

std::vector<CommandRow> WhoisCommands(const std::unique_ptr<WhoisController>& whois);
