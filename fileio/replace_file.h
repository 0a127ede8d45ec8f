// Replacing a whole file with bytes held in memory, and reading one back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/file_env.h"
#include "fileio/file_replacement.h"

namespace fileio {

// Writes bytes to a new temporary file beside the file that replacing path replaces and puts
// it in place: a FileReplacement written in one piece. Throws FileSystemError
// (TemporaryNotCreated when not even the temporary file could be made); the file is then
// untouched and the temporary file removed.
void ReplaceFile(FileEnv& env, const std::string& path, std::string_view bytes,
                 unsigned keepBits = 0777);

// The whole file, or nothing when it does not exist. A file longer than maxBytes (or one that
// never ends, such as a device) is not read: FileSystemError with EFBIG. Other read errors
// throw FileSystemError as well.
std::optional<std::string> ReadWholeFile(FileEnv& env, const std::string& path,
                                         std::size_t maxBytes);

}  // namespace fileio
