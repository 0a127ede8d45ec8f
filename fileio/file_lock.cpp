/*
 * Takes an exclusive flock in the constructor and keeps the descriptor as proof of it; the
 * destructor ends it by closing the descriptor.
 */
#include "fileio/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fileio {

FileLock::FileLock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace fileio
