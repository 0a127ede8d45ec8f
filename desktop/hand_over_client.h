// A later start's end of the hand-over: sends macros to the running instance's socket and
// closes, without waiting for the running instance to act on them.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QLocalSocket>
#include <string>

namespace desktop {

class HandOverClient {
  public:
    static constexpr int kConnectTimeoutMs = 1000;
    static constexpr int kWriteTimeoutMs = 2000;

    // Connects to `path` when it is a socket of `owner` and the process listening there runs
    // as `owner`; a parameter list never goes to anybody else.
    bool Connect(const std::string& path, uid_t owner);
    bool IsConnected() const { return socket_.state() == QLocalSocket::ConnectedState; }
    // Queues one macro text (NUL included).
    void Send(const QByteArray& macro);
    // Writes what is queued and closes; true when everything reached the socket.
    bool Finish();

  private:
    QLocalSocket socket_;
};

}  // namespace desktop
