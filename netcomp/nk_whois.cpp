#include "netcomp/nk_whois.h"

namespace netcomp {

TnkWhoIs::TnkWhoIs(TnkWinsock& winsock, WaitEnv env, fileio::FileEnv& files)
    : TnkSocket(winsock, std::move(env), files) {
    SetDefaultPort(43);
    SetServiceName("whois");
    SetDeadline(kDeadline);
    SetMaxReceived(kMaxReply);
}

void TnkWhoIs::Execute() {
    Reset();
    try {
        Open();
    } catch (...) {
        // Open fails before it has a socket, but a dial-up connection made for this query
        // must not stay up.
        if (RAS()) Close();
        throw;
    }
    try {
        Connect();
        if (OnSendingQuery) OnSendingQuery(*this);
        SendLine(query_);
        ReadReply();
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void TnkWhoIs::ReadReply() {
    reply_.Clear();
    ReceiveToStream(reply_, -1);
    reply_.SetPosition(0);
}

}  // namespace netcomp
