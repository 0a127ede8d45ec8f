// The file door's names as the store uses them: every file the engine touches goes through a
// fileio::FileEnv, so tests can fail any write, sync or rename.
#pragma once

#include "fileio/file_env.h"
#include "fileio/file_path.h"

namespace store {

using fileio::File;
using fileio::FileEnv;
using fileio::FileStamp;
using fileio::FileSystemError;
using fileio::FolderOf;
using fileio::OpenMode;

}  // namespace store
