/*
 * Picks the folder in which one user's processes meet, and makes it private before returning it.
 * FindMeetingFolder tries the runtime folder first and the temporary one second, each through
 * EnsurePrivateFolder, and keeps FolderProblem's words for each refusal. The OfUser functions
 * supply the environment and the effective user.
 */
#include "desktop/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace desktop {

bool EnsurePrivateFolder(const std::string& path, uid_t owner) {
    if (path.empty()) return false;
    // EEXIST says only that something has this name; the checks on the opened descriptor decide
    // whether it will do.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Opened without following links, so the checks and the mode change hit the same folder.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == owner;
    // A folder with mode 0755 has 055 left under this mask and is set to 0700; one already at 0700
    // is left alone.
    if (ok && (info.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

std::string FolderProblem(const std::string& path, uid_t owner) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return path + " cannot be made: " + std::strerror(errno);
    }
    // lstat describes the link itself, so a link is named as such whatever it points to.
    if (S_ISLNK(info.st_mode)) return path + " is a link, not a folder";
    if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
    if (info.st_uid != owner) return path + " belongs to another user";
    return path + " cannot be made private";
}

MeetingPlace FindMeetingFolder(const std::string& runtimeDir, const std::string& tmpDir,
                               uid_t owner) {
    MeetingPlace place;
    if (!runtimeDir.empty()) {
        // The runtime folder itself must be the user's own; one that is not is ignored.
        struct stat info {};
        if (::lstat(runtimeDir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == owner && (info.st_mode & 022) == 0) {
            std::string folder = runtimeDir + "/corrim";
            if (EnsurePrivateFolder(folder, owner)) {
                place.folder = folder + "/";
                return place;
            }
            place.refused.push_back(FolderProblem(folder, owner));
        }
    }
    // The temporary folder may be shared between users, so the name carries the user id:
    // /tmp/corrim-1000 for user 1000.
    std::string folder = (tmpDir.empty() ? std::string("/tmp") : tmpDir) + "/corrim-" +
                         std::to_string(static_cast<unsigned long>(owner));
    if (EnsurePrivateFolder(folder, owner)) {
        place.folder = folder + "/";
    } else {
        place.refused.push_back(FolderProblem(folder, owner));
    }
    return place;
}

std::string MeetingFolder(const std::string& runtimeDir, const std::string& tmpDir, uid_t owner) {
    return FindMeetingFolder(runtimeDir, tmpDir, owner).folder;
}

MeetingPlace FindMeetingFolderOfUser() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    return FindMeetingFolder(runtime != nullptr ? runtime : "", tmp != nullptr ? tmp : "",
                             ::geteuid());
}

std::string MeetingFolderOfUser() {
    return FindMeetingFolderOfUser().folder;
}

bool IsOwnSocket(const std::string& path, uid_t owner) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == owner;
}

}  // namespace desktop
