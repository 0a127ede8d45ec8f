#include "common/leftover_cleanup.h"

#include "fileio/file_path.h"
#include "fileio/leftovers.h"
#include "store/temp_files.h"

namespace common {

int RemoveLeftoverTemporaries(fileio::FileEnv& env, const std::string& dataFolder,
                              const std::string& settingsFile) {
    const int64_t now = fileio::NowNs();
    std::string data = dataFolder;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    fileio::TemporaryNames names = store::StoreTemporaryNames();
    names.replacedFiles = {"corrim.tre", "corrim.key", fileio::BaseNameOf(settingsFile)};
    int removed = store::SweepDeadPrivateFolders(env);
    removed += fileio::RemoveDeadTemporaries(env, data, names, now);
    const std::string settingsFolder = fileio::FolderOf(settingsFile);
    if (settingsFolder != data) {
        removed += fileio::RemoveDeadTemporaries(env, settingsFolder, names, now);
    }
    return removed;
}

}  // namespace common
