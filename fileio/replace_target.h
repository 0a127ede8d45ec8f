// Where a file that replaces another goes, and with which permission bits: a link is followed
// to the file it points at, and the new file never gets wider bits than the one it replaces.
#pragma once

#include <string>

#include "fileio/file_env.h"

namespace fileio {

// The file that replacing `path` replaces. A symbolic link is followed (link after link) to
// the name it ends at, so the new file takes the place of the link's target and the link
// stays: that name is returned when it is a regular file or nothing (a dangling link makes
// a new file where it points). A name that ends at anything else (a folder, FIFO, device or
// socket), or a loop of links, is refused with FileSystemError (kErrNotRegularFile or ELOOP)
// naming `path`: nothing replaces it.
std::string ReplaceTargetOf(FileEnv& env, const std::string& path);

// The permission bits a file that replaces `target` gets: those of the regular file it
// replaces (a file shared through its group stays shared) within keepBits, without set-id
// and sticky bits; 0600 within keepBits for a new file. Never wider than the file replaced.
unsigned ReplacementMode(FileEnv& env, const std::string& target, unsigned keepBits = 0777);

}  // namespace fileio
