// What both programs do at start: remove the temporaries that their processes left behind
// when they died, beside the databases, beside the settings file and in the private working
// folders. A live process's files are never touched.
#pragma once

#include <string>

#include "fileio/file_env.h"

namespace common {

// Returns how many files it removed.
int RemoveLeftoverTemporaries(fileio::FileEnv& env, const std::string& dataFolder,
                              const std::string& settingsFile);

}  // namespace common
