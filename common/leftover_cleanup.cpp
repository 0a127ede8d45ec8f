#include "common/leftover_cleanup.h"

#include "common/protected_secret.h"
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
    // Every file the programs replace in these folders: the tree and URL list files and the
    // user's word list beside the databases, the settings file and its key file.
    const std::string settingsName = fileio::BaseNameOf(settingsFile);
    names.replacedFiles = {"corrim.tre", "corrim.key", "CUSTOM.DIC", settingsName,
                           fileio::BaseNameOf(SecretKeyPathFor(settingsFile))};
    int removed = store::SweepDeadPrivateFolders(env);
    removed += fileio::RemoveDeadTemporaries(env, data, names, now);
    const std::string settingsFolder = fileio::FolderOf(settingsFile);
    if (settingsFolder != data) {
        removed += fileio::RemoveDeadTemporaries(env, settingsFolder, names, now);
    }
    return removed;
}

}  // namespace common
