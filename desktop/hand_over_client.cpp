/*
 * Carries macros to a listening socket in the order Connect, Send, Finish; without a connection,
 * Send drops its macro and Finish returns false.
 */
#include "desktop/hand_over_client.h"

#include "desktop/peer_credentials.h"
#include "desktop/private_folder.h"

namespace desktop {

bool HandOverClient::Connect(const std::string& path, uid_t owner) {
    if (!IsOwnSocket(path, owner)) return false;
    socket_.connectToServer(QString::fromStdString(path));
    if (!socket_.waitForConnected(kConnectTimeoutMs)) {
        socket_.abort();
        return false;
    }
    // The file's owner does not tell which process answered, so the peer is checked before
    // anything is sent.
    if (!PeerIs(static_cast<int>(socket_.socketDescriptor()), owner)) {
        socket_.abort();
        return false;
    }
    return true;
}

void HandOverClient::Send(const QByteArray& macro) {
    if (IsConnected()) socket_.write(macro);
}

bool HandOverClient::Finish() {
    if (!IsConnected()) return false;
    bool written = true;
    // The timeout bounds each wait, not the whole loop, so a slowly draining queue can take
    // longer.
    while (written && socket_.bytesToWrite() > 0) {
        written = socket_.waitForBytesWritten(kWriteTimeoutMs);
    }
    socket_.disconnectFromServer();
    if (socket_.state() != QLocalSocket::UnconnectedState)
        socket_.waitForDisconnected(kWriteTimeoutMs);
    return written;
}

}  // namespace desktop
