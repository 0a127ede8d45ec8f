/*
 * Asks the kernel through SO_PEERCRED which user the peer of a local socket runs as; PeerIs counts
 * an unknown peer as no match.
 */
#include "desktop/peer_credentials.h"

#include <sys/socket.h>

namespace desktop {

std::optional<uid_t> PeerUid(int fd) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool PeerIs(int fd, uid_t uid) {
    std::optional<uid_t> peer = PeerUid(fd);
    return peer.has_value() && *peer == uid;
}

}  // namespace desktop
