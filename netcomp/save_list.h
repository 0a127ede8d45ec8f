// Writing a list of text lines to a file, each followed by CR LF, as the socket's log of sent
// lines is written.
#pragma once

#include <string>
#include <vector>

#include "fileio/file_env.h"

namespace netcomp {

// Creates or replaces the file as a whole (never half written). Throws
// fileio::FileSystemError when it cannot be written; an existing file is then unchanged.
void SaveListToFile(fileio::FileEnv& env, const std::vector<std::string>& lines,
                    const std::string& fileName);

}  // namespace netcomp
