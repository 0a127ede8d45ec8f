// Temporary files of the database engine and putting one file in place of another.
#pragma once

#include <string>
#include <string_view>

#include "fileio/leftovers.h"
#include "store/file_access.h"

namespace store {

// This process's private temporary folder (mode 0700) under $TMPDIR or /tmp, made on first
// use. The working files of every open database live here.
std::string PrivateTempFolder(FileEnv& env = FileEnv::Default());

// Creates a new empty file (exclusively, mode 0600) whose name begins with the three-letter
// prefix and is unique in the folder; returns its full path, or an empty text when no file
// could be made. The folder defaults to the private temporary folder.
std::string MakeTempFileName(FileEnv& env, std::string_view prefix);
std::string MakeTempFileName(FileEnv& env, std::string_view prefix, const std::string& folder);
// The same in a given folder, but throws FileSystemError with the cause (a folder that may
// not be written, say) when no file can be made.
std::string CreateTempFile(FileEnv& env, std::string_view prefix, const std::string& folder);

// Puts source in place of target: when both are in one file system, the source is synced and
// renamed over the target and the folder synced, so the target is never missing or half
// written; otherwise the source is copied, piece by piece, into a fileio::FileReplacement of
// the target (a "QDM" temporary file beside it), and the source removed. The target keeps its
// permission bits. A link at target is followed as fileio::ReplaceTargetOf says. Throws
// FileSystemError; on failure the target is as it was.
void MoveFileReplacing(FileEnv& env, const std::string& source, const std::string& target);

// The name patterns of the store's temporary files, for fileio::RemoveDeadTemporaries.
fileio::TemporaryNames StoreTemporaryNames();

// Removes the private temporary folders (and the working files in them) of this user's
// processes that are gone; a live process's folder is never touched. Returns how many files
// it removed.
int SweepDeadPrivateFolders(FileEnv& env = FileEnv::Default());

}  // namespace store
