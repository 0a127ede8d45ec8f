// Opens a file or a link with the desktop's default program, as the shell's "open" did: the
// target is handed to xdg-open as its one argument, never through a shell.
#pragma once

#include <string>

namespace platform {

// False when xdg-open could not be started; what the desktop then does is not awaited.
bool OpenWithDesktop(const std::string& target, const std::string& workingFolder = {});

}  // namespace platform
