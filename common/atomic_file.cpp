/*
 * Replaces a file by filling a temporary sibling and renaming it over the target, and reads whole
 * files into memory. Both directions use raw POSIX descriptors, and failures reach the caller
 * through Fail as an AtomicFileError. Writing keeps a fixed order: create, copy the mode, write,
 * sync, close, rename, then sync the folder. Up to and including the rename, a failure unlinks the
 * temporary file and is thrown on.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace common {
namespace {

// The error code comes in as a value, so building the message here cannot change it.
[[noreturn]] void Fail(const char* call, const std::string& path, int code) {
    throw AtomicFileError(std::string(call) + " " + path + ": " + std::strerror(code));
}

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteAll(int fd, std::string_view content, const std::string& path) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("write", path, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view content) {
    const std::string folder = FolderOf(path);
    // The temporary file shares the target's folder because rename cannot cross file systems;
    // "/a/b.txt" gives "/a/.b.txt.XXXXXX".
    std::string pattern = folder + "/." + BaseNameOf(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) Fail("create temporary file for", path, errno);
    const std::string temp(name.data());
    try {
        struct stat old {};
        if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
            Fail("chmod", temp, errno);
        }
        WriteAll(fd, content, temp);
        // Synced before the rename, or a crash could leave the new name on data that never reached
        // the disk.
        if (::fsync(fd) != 0) Fail("fsync", temp, errno);
        int closed = ::close(fd);
        // Cleared before the result is checked, so the handler below does not close the same
        // descriptor number twice.
        fd = -1;
        if (closed != 0) Fail("close", temp, errno);
        if (::rename(temp.c_str(), path.c_str()) != 0) Fail("rename", temp, errno);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    // The rename is in place; syncing the folder only makes it durable, so a failure here
    // cannot leave the file half written and is not reported.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("open", path, errno);
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
            int code = errno;
            ::close(fd);
            Fail("read", path, code);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

}  // namespace common
