// Starting the programs beside the organizer and opening its help page.
#pragma once

#include <string>

// Starts a program of the program folder (ending with "/") in that folder, directly with no
// arguments and never through a shell; reports one that cannot be started.
void LaunchProgram(const std::string& programDir, const std::string& name);
// Opens the help page of the program folder with the desktop's viewer; reports a missing one.
void OpenHelp(const std::string& programDir);
