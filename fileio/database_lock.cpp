#include "fileio/database_lock.h"

namespace fileio {

std::string DatabaseLockPath(const std::string& databasePath) {
    return databasePath + ".lock";
}

}  // namespace fileio
