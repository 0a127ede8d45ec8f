#include "desktop/instance_gate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

namespace desktop {

InstanceGate::InstanceGate(const std::string& path, std::chrono::milliseconds wait) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    // The kernel drops the lock with the process, so a killed start never blocks later ones;
    // the bounded wait only guards against a holder that was stopped.
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (!(held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

InstanceGate::~InstanceGate() {
    Release();
}

void InstanceGate::Release() {
    if (fd_ < 0) return;
    if (held_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    held_ = false;
}

}  // namespace desktop
