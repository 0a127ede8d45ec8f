// TnkWhoIs: the whois client. It sends one query line to a whois server and collects the
// whole answer, which the server ends by closing the connection.
#pragma once

#include <string>

#include "netcomp/nk_socket.h"

namespace netcomp {

class TnkWhoIs : public TnkSocket {
  public:
    // The one cap of an answer: what arrives beyond it is not read (Truncated()).
    static constexpr std::size_t kMaxReply = 1024 * 1024;
    // How long a whole query may take, however a server drips its answer.
    static constexpr std::int32_t kDeadline = 120;

    // DefaultPort 43, ServiceName "whois", TimeOut 60, Deadline kDeadline, MaxReceived
    // kMaxReply; Server and Query empty.
    TnkWhoIs(TnkWinsock& winsock, WaitEnv env, fileio::FileEnv& files = fileio::FileEnv::Default());

    const std::string& Query() const { return query_; }
    // Sent unchanged, followed by CR LF.
    void SetQuery(std::string query) { query_ = std::move(query); }
    // The answer of the last Execute, positioned at 0 after a successful one; after a failed
    // read it keeps what arrived.
    const MemoryStream& ReplyStream() const { return reply_; }

    TNotifyEvent OnSendingQuery;

    // Runs one query. Once Open has returned, the socket is closed (and a dial-up connection
    // the linked TnkRas dialled is hung up) whatever happens.
    void Execute();

  protected:
    void ReadReply();

  private:
    std::string query_;
    MemoryStream reply_;
};

}  // namespace netcomp
