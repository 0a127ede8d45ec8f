// The one way a file is replaced: a crash, a full disk or a failed sync never leaves the
// target half written, and the target keeps its permission bits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/file_env.h"

namespace fileio {

// ReplaceFile could not even create its temporary file (missing or read-only folder, no
// room for a name): nothing was written.
class TemporaryNotCreated : public FileSystemError {
  public:
    using FileSystemError::FileSystemError;
};

// Puts the finished file `source` in place of `target` (both in one folder): the target's
// mode is copied to the source (a new target keeps the source's 0600), the source synced and
// renamed over the target, and the folder synced. Throws FileSystemError; the target is then
// as it was.
void PutInPlace(FileEnv& env, const std::string& source, const std::string& target);

// Writes bytes to a new temporary file beside path (named "." + file name + "." + this
// process's id + "." + a number, so that a leftover of a dead process can be recognised) and
// puts it in place of path. Throws FileSystemError; path is then untouched and the temporary
// file removed.
void ReplaceFile(FileEnv& env, const std::string& path, std::string_view bytes);

// The name pattern of ReplaceFile's temporary files for a target, up to the process id:
// "<folder>/.<name>.".
std::string ReplaceTempPrefix(const std::string& path);

// The whole file, or nothing when it does not exist. A file longer than maxBytes (or one that
// never ends, such as a device) is not read: FileSystemError with EFBIG. Other read errors
// throw FileSystemError as well.
std::optional<std::string> ReadWholeFile(FileEnv& env, const std::string& path,
                                         std::size_t maxBytes);

}  // namespace fileio
