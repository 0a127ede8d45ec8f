// Temporary files that a process of these programs left behind when it died (a crash, a
// kill, a power cut), recognised by their names and removed at the next start. A live
// process's files are never touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/file_env.h"

namespace fileio {

// The name patterns of one folder's temporaries.
struct TemporaryNames {
    // Files replaced through ReplaceFile: their temporaries are ".<name>.<pid>.<n>"; those of
    // earlier versions ".<name>.XXXXXX".
    std::vector<std::string> replacedFiles;
    // Three-letter prefixes of the store's temporaries: "<ABC><8 hex>-<pid>.tmp"; those of
    // earlier versions "<ABC><8 hex>.tmp".
    std::vector<std::string> prefixes;
};

// Temporaries that carry no process id count as left behind once they have not changed for
// this long: no operation of the programs takes a day.
inline constexpr int64_t kUnownedTemporaryAgeNs = 24LL * 3600 * 1000000000;

// True when no process with this id runs any more.
bool ProcessIsGone(long pid);

// The id of the process that made a temporary of these names, 0 when the name is one of
// the older kind that carries none, -1 when it is no temporary of these names.
long OwnerOfTemporary(std::string_view fileName, const TemporaryNames& names);

// Removes from folder every temporary of these names whose maker is gone (or, without an id,
// that is older than kUnownedTemporaryAgeNs at nowNs); returns how many it removed. A folder
// that cannot be read is left alone.
int RemoveDeadTemporaries(FileEnv& env, const std::string& folder, const TemporaryNames& names,
                          int64_t nowNs);

// Nanoseconds since the epoch, as FileStamp's times are given.
int64_t NowNs();

}  // namespace fileio
