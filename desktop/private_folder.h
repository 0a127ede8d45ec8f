// The per-user folder where the instances of a program meet: their lock files and sockets lie
// there, so nobody but the user may create, replace or reach anything in it.
#pragma once

#include <sys/types.h>

#include <string>

namespace desktop {

// Makes `path` when missing (mode 0700) and accepts it only when it is a real folder (not a
// symbolic link) owned by `owner`; group and other permissions of an accepted folder are taken
// away. Returns false when the folder cannot be made private.
bool EnsurePrivateFolder(const std::string& path, uid_t owner);

// `runtimeDir`/corrim/ when the runtime folder is set and private, else `tmpDir`/corrim-<uid>/;
// ends with "/". Empty when neither can be made private.
std::string MeetingFolder(const std::string& runtimeDir, const std::string& tmpDir, uid_t owner);

// MeetingFolder from $XDG_RUNTIME_DIR and $TMPDIR (default /tmp) for the effective user.
std::string MeetingFolderOfUser();

// True when `path` is a socket owned by `owner`; the sender checks this before handing its
// parameters to whatever listens there.
bool IsOwnSocket(const std::string& path, uid_t owner);

}  // namespace desktop
