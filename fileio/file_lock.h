// An advisory lock on a lock file, held for as long as the object lives. Locks of a process
// that died are released by the system, so a lock that can be taken tells that its last holder
// is gone.
#pragma once

#include <string>

namespace fileio {

class FileLock {
  public:
    // Opens (creating it with mode 0600 when missing) and locks path without waiting; Held()
    // tells whether the lock was had.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace fileio
