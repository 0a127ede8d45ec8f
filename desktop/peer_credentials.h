// Who is at the other end of a local socket: both ends of the hand-over talk only to
// processes of the same user.
#pragma once

#include <sys/types.h>

#include <optional>

namespace desktop {

// The user id of the process connected to the local socket `fd`, or nothing when the system
// does not tell.
std::optional<uid_t> PeerUid(int fd);

// True when the peer of `fd` runs as `uid`.
bool PeerIs(int fd, uid_t uid);

}  // namespace desktop
