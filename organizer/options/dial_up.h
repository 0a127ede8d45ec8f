// The dial-up phone book as the options dialog lists it.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The entries that the remote-access library named libraryName knows; nothing when there is
// no such library on this system (the usual case here).
std::optional<std::vector<std::string>> DialUpEntries(const std::string& libraryName);
