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

// Puts the finished file `source` in place of `target`, or of the file a link there points
// at (ReplaceTargetOf; `source` lies in that file's folder): the source takes the
// ReplacementMode, is synced and renamed over the target, and the folder synced. Throws
// FileSystemError; the target is then as it was.
void PutInPlace(FileEnv& env, const std::string& source, const std::string& target,
                unsigned keepBits = 0777);

// Writes bytes to a new temporary file beside the file that replacing path replaces (named
// "." + file name + "." + this process's id + "." + a number, so that a leftover of a dead
// process can be recognised) and puts it in place (PutInPlace). Throws FileSystemError; the
// file is then untouched and the temporary file removed.
void ReplaceFile(FileEnv& env, const std::string& path, std::string_view bytes,
                 unsigned keepBits = 0777);

// The name pattern of ReplaceFile's temporary files for a target, up to the process id:
// "<folder>/.<name>.".
std::string ReplaceTempPrefix(const std::string& path);

// The whole file, or nothing when it does not exist. A file longer than maxBytes (or one that
// never ends, such as a device) is not read: FileSystemError with EFBIG. Other read errors
// throw FileSystemError as well.
std::optional<std::string> ReadWholeFile(FileEnv& env, const std::string& path,
                                         std::size_t maxBytes);

}  // namespace fileio
