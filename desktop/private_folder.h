// The per-user folder where the instances of a program meet: their lock files and sockets lie
// there, so nobody but the user may create, replace or reach anything in it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace desktop {

// Makes `path` when missing (mode 0700) and accepts it only when it is a real folder (not a
// symbolic link) owned by `owner`; group and other permissions of an accepted folder are taken
// away. Returns false when the folder cannot be made private.
bool EnsurePrivateFolder(const std::string& path, uid_t owner);

// Why `path` cannot be a private folder of `owner`, in words: "<path> belongs to another
// user", "<path> is a link, not a folder", ...
std::string FolderProblem(const std::string& path, uid_t owner);

// Where the instances meet, and each folder refused on the way there with its reason (a folder
// planted by another user, say).
struct MeetingPlace {
    std::string folder;  // ends with "/"; empty when no folder can be made private
    std::vector<std::string> refused;
};

// `runtimeDir`/corrim/ when the runtime folder is set and private, else `tmpDir`/corrim-<uid>/.
MeetingPlace FindMeetingFolder(const std::string& runtimeDir, const std::string& tmpDir,
                               uid_t owner);
std::string MeetingFolder(const std::string& runtimeDir, const std::string& tmpDir, uid_t owner);

// The same from $XDG_RUNTIME_DIR and $TMPDIR (default /tmp) for the effective user.
MeetingPlace FindMeetingFolderOfUser();
std::string MeetingFolderOfUser();

// True when `path` is a socket owned by `owner`; the sender checks this before handing its
// parameters to whatever listens there.
bool IsOwnSocket(const std::string& path, uid_t owner);

}  // namespace desktop
