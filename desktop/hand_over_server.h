// The running instance's end of the hand-over: a local socket that accepts macros from later
// starts of the same program run by the same user.
#pragma once

#include <sys/types.h>

#include <QLocalServer>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

class HandOverServer : public QObject {
    Q_OBJECT

  public:
    // What one connection may carry; a connection that sends more is dropped whole.
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
    // A connection that has not finished by then is dropped, so a stalled peer holds nothing;
    // one that finished meanwhile is taken.
    static constexpr int kConnectionTimeoutMs = 5000;

    using MacroHandler = std::function<void(const std::vector<std::string>& lines)>;

    // Connections from processes of other users than `allowedUid` are closed unread.
    HandOverServer(uid_t allowedUid, MacroHandler handler, QObject* parent = nullptr,
                   int connectionTimeoutMs = kConnectionTimeoutMs);

    // Listens at `path`; a socket file left there by an instance that died is replaced, so the
    // caller must hold the slot that owns the path. The socket is reachable by the user only.
    bool Listen(const std::string& path);
    void Close();
    bool IsListening() const { return server_.isListening(); }
    // Why the last Listen failed.
    std::string ErrorText() const { return server_.errorString().toStdString(); }

  private:
    void Accept();

    uid_t allowedUid_;
    MacroHandler handler_;
    int connectionTimeoutMs_;
    QLocalServer server_;
};

}  // namespace desktop
