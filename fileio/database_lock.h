// The lock that both programs take around each operation on a shared database (open, work,
// close), so that one program's open-change-close never interleaves with another's. Without
// it a write during the other program's operation would be set aside as a "1." file that
// neither program shows.
#pragma once

#include <chrono>
#include <string>

namespace fileio {

// The lock file beside a database: its path with ".lock" appended.
std::string DatabaseLockPath(const std::string& databasePath);

class DatabaseLock {
  public:
    // How long an operation waits for the other program's operation to end.
    static constexpr std::chrono::milliseconds kWait{5000};

    // Waits up to `wait` for the lock. When it is not had the operation goes on all the same:
    // the database's rule for a file changed while open still keeps both versions.
    explicit DatabaseLock(const std::string& databasePath, std::chrono::milliseconds wait = kWait);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    bool Held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace fileio
