#include "fileio/database_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace fileio {

namespace {

constexpr std::chrono::milliseconds kRetryPause{2};

// Two bytes of the lock file are locked in turn. The operation itself holds byte 1. A waiter
// first takes byte 0, the turn, and keeps it while it waits for byte 1; a program that has
// just ended an operation must take the turn before its next one, so it cannot take byte 1
// again and again while the other waits.
constexpr off_t kTurnByte = 0;
constexpr off_t kOperationByte = 1;

bool TryLock(int fd, off_t byte, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    // Locks of the open file, not of the process: two operations of one program exclude each
    // other as well, and the system lets go of them when the holder dies.
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool LockBefore(int fd, off_t byte, std::chrono::steady_clock::time_point deadline) {
    while (!TryLock(fd, byte, F_WRLCK)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kRetryPause);
    }
    return true;
}

}  // namespace

std::string DatabaseLockPath(const std::string& databasePath) {
    return databasePath + ".lock";
}

DatabaseLock::DatabaseLock(const std::string& databasePath, std::chrono::milliseconds wait) {
    fd_ = ::open(DatabaseLockPath(databasePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                 0600);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const bool turn = LockBefore(fd_, kTurnByte, deadline);
    held_ = LockBefore(fd_, kOperationByte, deadline);
    if (turn) TryLock(fd_, kTurnByte, F_UNLCK);
}

DatabaseLock::~DatabaseLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace fileio
