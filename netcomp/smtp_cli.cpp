/*
 * Drives an SMTP session as a state machine: step_ names the answer being waited for, and notices
 * from the reactor move it on. Open goes from host to port to connection to HELO; Mail, which
 * needs that finished, sends sender, recipients, DATA and the message; Quit ends the session.
 * Commands leave through unsent_ and Flush, replies come back through ReadAvailable, TakeLines and
 * OnReply, which sends the next command. Each request ends in Finish, directly or through Fail,
 * and its result is reported later from the loop. One request runs at a time.
 */
#include "netcomp/smtp_cli.h"

#include <charconv>
#include <ctime>

#include "netcomp/error_texts.h"
#include "netcomp/mail_body.h"
#include "netcomp/mail_date.h"
#include "netcomp/mail_fields.h"
#include "netcomp/mail_message.h"
#include "netcomp/nk_socket.h"

namespace netcomp {
namespace {

constexpr long kAllEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
constexpr std::size_t kBlockSize = 8192;
// A reply line longer than this is no SMTP reply; the limit keeps a babbling server from
// filling memory.
constexpr std::size_t kLongestReplyLine = 64 * 1024;

// Integer division keeps the first digit of a three-digit reply code: 250 and 221 are of class 2,
// 354 is of class 3.
bool IsClass(int code, int hundreds) {
    return code / 100 == hundreds;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone must leave here, as substr throws when it starts at npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TSmtpCli::TSmtpCli(TnkWinsock& winsock, Reactor& reactor, const MonotonicClock& clock)
    : winsock_(winsock), reactor_(reactor), counter_(clock) {
    window_ = std::make_unique<NoticeWindow>(
        reactor_, [this](unsigned message, std::uintptr_t, std::intptr_t lParam) {
            HandleMessage(message, lParam);
        });
}

TSmtpCli::~TSmtpCli() {
    // The window goes first, so notices still queued for it are dropped instead of reaching an
    // object being destroyed. The poller holds this object too and is removed for the same reason.
    window_.reset();
    if (pollerId_) reactor_.RemovePoller(pollerId_);
    // The library may have gone (unloaded through a socket): then so has all it held.
    try {
        CancelLookup();
        if (socket_ != INVALID_SOCKET) winsock_.closesocket(socket_);
        // An Open that ends before it has a socket leaves its WSAStartup counted, so more than one
        // may have to be balanced here.
        for (; startups_ > 0; --startups_) winsock_.WSACleanup();
    } catch (const std::exception&) {
    }
}

void TSmtpCli::Begin(TSmtpRequest rq) {
    // Step::Finishing counts as busy as well: the next request can start once the previous one's
    // completion notice is being delivered. The check comes before any change, so a refused call
    // leaves the running request as it was.
    if (step_ != Step::Idle) throw ESocketError("The mail client is still busy with a request");
    rq_ = rq;
    error_ = 0;
    errorMessage_.clear();
    // The poller runs the count-down and sends what the socket could not take at once.
    if (!pollerId_) pollerId_ = reactor_.AddPoller([this] { Poll(); });
}

// Turns a missing library or function, which can surface at any Winsock call, into a failed
// request with its own error number. Other exceptions pass through, such as one thrown by the
// program's OnGetData.
template <class Work>
void TSmtpCli::Guarded(Work work) {
    try {
        work();
    } catch (const EWinsockDLLError& e) {
        Fail(winsock_.IsLoaded() ? kTextFunctionNotFound : kTextWinsockNotFound, e.what(), false);
    }
}

// ---- Open

void TSmtpCli::Open() {
    Begin(smtpConnect);
    Guarded([&] {
        const std::string host = Trimmed(Host);
        if (host.empty()) return Fail(kTextServerRequired, *ErrorText(kTextServerRequired), false);
        // A connection left from an earlier Open is closed first, which also gives back its
        // WSAStartup.
        if (socket_ != INVALID_SOCKET) CloseSocket();
        if (!winsock_.IsLoaded()) winsock_.Load();
        WSADATA data;
        if (winsock_.WSAStartup(0x0101, &data) != 0) {
            return Fail(kTextInvalidVersion, *ErrorText(kTextInvalidVersion), false);
        }
        ++startups_;
        const std::uint32_t literal = winsock_.inet_addr(host);
        if (literal != WS_INADDR_NONE) {
            remoteAddress_ = literal;
            return ResolvePort();
        }
        step_ = Step::HostLookup;
        asyncRequest_ =
            winsock_.WSAAsyncGetHostByName(window_->Id(), MsgHostLookup, host, &hostEntry_);
        if (asyncRequest_ == 0) return Fail(LastError(), {}, false);
        counter_.Start();
    });
}

// Takes Port as a number when the whole text is one from 1 to 65535, so "25" connects at once.
// Texts such as "25x", "0" or "70000" are looked up as a service name; if that cannot start or
// fails, kDefaultPort is used.
void TSmtpCli::ResolvePort() {
    const std::string text = Trimmed(Port);
    long port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535) {
        remotePort_ = static_cast<std::uint16_t>(port);
        return Connect();
    }
    step_ = Step::ServiceLookup;
    asyncRequest_ = winsock_.WSAAsyncGetServByName(window_->Id(), MsgServiceLookup, text, "tcp",
                                                   &serviceEntry_);
    if (asyncRequest_ == 0) {
        remotePort_ = kDefaultPort;
        return Connect();
    }
    counter_.Start();
}

void TSmtpCli::Connect() {
    // A service look-up that led here has answered, so there is nothing left to cancel.
    asyncRequest_ = 0;
    step_ = Step::Connecting;
    socket_ = winsock_.socket(AF_INET_WS, SOCK_STREAM_WS, 0);
    if (socket_ == INVALID_SOCKET) return Fail(LastError(), {}, false);
    // Notices are asked for before connect, so the outcome of the connection attempt is reported
    // to the window.
    if (winsock_.WSAAsyncSelect(socket_, window_->Id(), MsgSocketEvent, kAllEvents) ==
        SOCKET_ERROR) {
        return Fail(LastError(), {}, false);
    }
    SOCKADDR_IN address;
    address.sin_family = AF_INET_WS;
    // The parentheses keep a macro named htons from replacing the member call.
    address.sin_port = (winsock_.htons)(remotePort_);
    address.sin_addr = remoteAddress_;
    counter_.Start();
    if (winsock_.connect(socket_, address) == SOCKET_ERROR) {
        const int error = LastError();
        // WSAEWOULDBLOCK means the attempt is under way; FD_CONNECT brings its result.
        if (error != WSAEWOULDBLOCK) return Fail(error, {}, false);
    }
}

// ---- Mail and Quit

void TSmtpCli::Mail() {
    Begin(smtpMail);
    Guarded([&] {
        if (!connected_) return Fail(kTextConnectFirst, *ErrorText(kTextConnectFirst), false);
        // These values go into command and header lines as they stand, so they are checked before
        // the first command is sent.
        const std::string refused =
            RefusedMailField(MailFields{FromName, RcptName, HdrFrom, HdrTo, HdrSubject});
        if (!refused.empty()) return Fail(kTextControlCharacter, refused, true);
        if (RcptName.empty()) return Fail(kTextNoRecipients, *ErrorText(kTextNoRecipients), true);
        step_ = Step::MailFrom;
        SendCommand("MAIL FROM:<" + FromName + ">");
    });
}

// recipient_ is the index of the recipient to send next, raised by OnReply after each acceptance.
// With two recipients, 0 and 1 give RCPT TO and 2 gives DATA. One refused recipient ends the whole
// mail.
void TSmtpCli::SendNextRecipient() {
    if (recipient_ < RcptName.size()) {
        step_ = Step::RcptTo;
        SendCommand("RCPT TO:<" + RcptName[recipient_] + ">");
    } else {
        step_ = Step::Data;
        SendCommand("DATA");
    }
}

// Collects the body from OnGetData, counting lines from 1, until the handler clears its last
// argument; the line given in that call is ignored. Nothing is sent before the body is complete.
// If the handler throws, the connection is closed without QUIT, because after DATA the server
// would read that word as message text.
void TSmtpCli::SendMessage() {
    std::string body;
    // Tells a body of no lines from one of a single empty line; the text is empty in both cases.
    bool any = false;
    try {
        for (int lineNum = 1; OnGetData; ++lineNum) {
            std::string line;
            bool more = true;
            OnGetData(*this, lineNum, line, more);
            if (!more) break;
            if (any) body += "\r\n";
            body += line;
            any = true;
        }
    } catch (...) {
        // The handler's failure is the program's to report; the server must not wait for the
        // rest of a message that will not come.
        Fail(kTextCanceled, *ErrorText(kTextCanceled), false);
        throw;
    }
    std::string message;
    for (const std::string& line :
         MailHeaderLines(HdrFrom, HdrTo, HdrSubject, MailDate(std::time(nullptr)))) {
        message += line + "\r\n";
    }
    message += "\r\n";
    // An empty body sends no line at all: the message is the header and the empty line.
    if (any) {
        for (const std::string& line : BodyWireLines(body)) message += line + "\r\n";
    }
    // SendCommand adds the CR LF, which completes the lone dot that ends the message.
    message += ".";
    step_ = Step::Message;
    SendCommand(message);
}

void TSmtpCli::Quit() {
    Begin(smtpQuit);
    Guarded([&] {
        // Without a connection there is nothing to end, so the request succeeds at once.
        if (socket_ == INVALID_SOCKET) return Finish(0);
        step_ = Step::Quit;
        SendCommand("QUIT");
    });
}

// ---- Notices

void TSmtpCli::HandleMessage(unsigned message, std::intptr_t lParam) {
    const int error = HiWord(lParam);
    switch (message) {
        case MsgHostLookup:
            // A notice from a look-up that is no longer waited for is dropped.
            if (step_ != Step::HostLookup) return;
            asyncRequest_ = 0;
            Guarded([&] {
                if (error != 0) return Fail(error, {}, false);
                if (hostEntry_.h_addr_list.empty()) {
                    return Fail(kTextCannotResolve, *ErrorText(kTextCannotResolve), false);
                }
                const auto& bytes = hostEntry_.h_addr_list.front();
                remoteAddress_ = winsock_.inet_addr(
                    std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                    std::to_string(bytes[2]) + "." + std::to_string(bytes[3]));
                ResolvePort();
            });
            return;
        case MsgServiceLookup:
            if (step_ != Step::ServiceLookup) return;
            Guarded([&] {
                // The service entry holds the port in network order and remotePort_ in host order;
                // swapping is its own inverse, so htons serves both ways.
                remotePort_ = error != 0 ? kDefaultPort : (winsock_.htons)(serviceEntry_.s_port);
                Connect();
            });
            return;
        case MsgSocketEvent:
            Guarded([&] { HandleSocketEvent(lParam); });
            return;
        case MsgRequestDone:
            if (step_ != Step::Finishing) return;
            // Idle is set before the callback, so the program can start its next request from
            // inside it.
            step_ = Step::Idle;
            if (OnRequestDone) OnRequestDone(*this, rq_, error_);
            return;
        default:
            return;
    }
}

void TSmtpCli::HandleSocketEvent(std::intptr_t lParam) {
    // Events still queued for a socket that has been closed are ignored.
    if (socket_ == INVALID_SOCKET) return;
    const int error = HiWord(lParam);
    switch (LoWord(lParam)) {
        case FD_CONNECT:
            if (step_ != Step::Connecting) return;
            if (error != 0) return Fail(error, {}, false);
            step_ = Step::Greeting;
            counter_.Start();
            return;
        case FD_WRITE:
            return Flush();
        case FD_READ:
            return ReadAvailable();
        case FD_CLOSE:
            // What the server said before it went is read first: it may be the answer.
            if (error == 0) ReadAvailable();
            // The last reply may have ended the request and closed the socket, and then it must
            // not be reported a second time.
            if (socket_ == INVALID_SOCKET) return;
            if (step_ == Step::QuitAfterError) {
                CloseSocket();
                return Finish(error_);
            }
            // No request is waiting for an answer, so the loss of the connection is not a failure
            // here.
            if (step_ == Step::Idle || step_ == Step::Finishing) {
                CloseSocket();
                return;
            }
            // A close without an error code in the middle of a request still needs a nonzero
            // error, or it would pass for success.
            return Fail(error != 0 ? error : WSAECONNRESET, {}, false);
        default:
            return;
    }
}

void TSmtpCli::Poll() {
    Guarded([&] {
        if (!unsent_.empty()) Flush();
        counter_.Poll();
        if (!counter_.Expired() || step_ == Step::Idle || step_ == Step::Finishing) return;
        // The server did not answer the closing QUIT in time; the error that led to it is
        // reported, not the time-out.
        if (step_ == Step::QuitAfterError) {
            CloseSocket();
            return Finish(error_);
        }
        Fail(kTextTimedOut, *ErrorText(kTextTimedOut), false);
    });
}

// ---- Replies

void TSmtpCli::ReadAvailable() {
    char buffer[kBlockSize];
    while (socket_ != INVALID_SOCKET) {
        const int n = winsock_.recv(socket_, buffer, sizeof buffer, 0);
        if (n == SOCKET_ERROR) {
            const int error = LastError();
            if (error != WSAEWOULDBLOCK) Fail(error, {}, false);
            break;
        }
        // The server has ended its side; FD_CLOSE deals with that.
        if (n == 0) break;
        received_.append(buffer, static_cast<std::size_t>(n));
        TakeLines();
    }
}

// Cuts complete lines from received_ and leaves an unfinished one for the next read. For "250-a"
// followed by "250 b", OnReply is called once, with "250 b".
void TSmtpCli::TakeLines() {
    std::size_t end;
    while (socket_ != INVALID_SOCKET && (end = received_.find('\n')) != std::string::npos) {
        std::string line = received_.substr(0, end);
        received_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const int code = TnkSocket::ReplyCode(line);
        if (code < 0) return Fail(kTextInvalidReply, *ErrorText(kTextInvalidReply), false);
        lastResponse_ = line;
        // "250-..." lines continue a reply; the line with a blank (or nothing) after the
        // code ends it.
        if (line.size() > 3 && line[3] == '-') continue;
        OnReply(code, line);
    }
    // Complete lines are gone by now, so the limit measures just the unfinished one.
    if (received_.size() > kLongestReplyLine) {
        Fail(kTextInvalidReply, *ErrorText(kTextInvalidReply), false);
    }
}

void TSmtpCli::OnReply(int code, const std::string& line) {
    // The awaited answer is here; SendCommand starts the count-down again if another command
    // follows.
    counter_.Stop();
    // A refusal uses the reply code as the error number and the server's line as its text, then
    // ends the session with QUIT.
    const auto refused = [&] { Fail(code, line, true); };
    switch (step_) {
        case Step::Greeting: {
            if (!IsClass(code, 2)) return refused();
            std::string name;
            if (winsock_.gethostname(&name) != 0 || name.empty()) name = "localhost";
            step_ = Step::Helo;
            return SendCommand("HELO " + name);
        }
        case Step::Helo:
            if (!IsClass(code, 2)) return refused();
            // Mail is accepted from here on, not from the moment the socket connects.
            connected_ = true;
            return Finish(0);
        case Step::MailFrom:
            if (!IsClass(code, 2)) return refused();
            recipient_ = 0;
            return SendNextRecipient();
        case Step::RcptTo:
            if (!IsClass(code, 2)) return refused();
            ++recipient_;
            return SendNextRecipient();
        case Step::Data:
            if (!IsClass(code, 3)) return refused();
            return SendMessage();
        case Step::Message:
            if (!IsClass(code, 2)) return refused();
            return Finish(0);
        case Step::Quit:
            // The connection is closed whatever the server answers; a refusal is still reported
            // through its code.
            CloseSocket();
            if (!IsClass(code, 2)) errorMessage_ = line;
            return Finish(IsClass(code, 2) ? 0 : code);
        case Step::QuitAfterError:
            CloseSocket();
            return Finish(error_);
        default:
            // A reply nobody asked for (a server closing an idle connection says why): the
            // close that follows is handled when it comes.
            return;
    }
}

// ---- Sending

void TSmtpCli::SendCommand(const std::string& line) {
    unsent_ += line + "\r\n";
    counter_.Start();
    Flush();
}

// Sends as much as the socket takes and keeps the rest: if 8192 of 10000 bytes go, 1808 stay in
// unsent_. When the socket is full the count-down keeps running, so a stalled server times out.
void TSmtpCli::Flush() {
    while (!unsent_.empty() && socket_ != INVALID_SOCKET) {
        const int n = winsock_.send(socket_, unsent_.data(), static_cast<int>(unsent_.size()), 0);
        if (n == SOCKET_ERROR) {
            const int error = LastError();
            // The rest goes from the poller once the socket takes more.
            if (error != WSAEWOULDBLOCK) Fail(error, {}, false);
            return;
        }
        unsent_.erase(0, static_cast<std::size_t>(n));
        // Progress: a long message is not timed out while it is still going out.
        counter_.Start();
    }
}

// ---- Endings

void TSmtpCli::Fail(int error, std::string message, bool quitFirst) {
    error_ = error;
    errorMessage_ = message.empty() ? ErrorTextOrNumber(error) : std::move(message);
    // Must come before step_ changes, because CancelLookup reads it to see whether a host look-up
    // is running.
    CancelLookup();
    if (quitFirst && socket_ != INVALID_SOCKET) {
        // The server is told that the session ends, then the connection is closed once it
        // answers, closes or the count-down runs out.
        step_ = Step::QuitAfterError;
        // The rest of an interrupted command must not go out ahead of QUIT.
        unsent_.clear();
        SendCommand("QUIT");
        return;
    }
    CloseSocket();
    Finish(error);
}

// Ends the request but leaves an open connection open, so Mail can follow Open and further mails
// can follow that.
void TSmtpCli::Finish(int error) {
    error_ = error;
    counter_.Stop();
    step_ = Step::Finishing;
    if (pollerId_) {
        reactor_.RemovePoller(pollerId_);
        pollerId_ = 0;
    }
    // Delivered from the loop, never from inside the call that started the request.
    reactor_.PostMessage(window_->Id(), MsgRequestDone, 0, 0);
}

// Both endings also serve a failure of the library itself, so they never throw: a library
// that has gone has closed everything with it.
void TSmtpCli::CloseSocket() {
    connected_ = false;
    received_.clear();
    unsent_.clear();
    if (socket_ == INVALID_SOCKET) return;
    const SOCKET s = socket_;
    // Cleared before the call, so a closesocket that throws is not tried again on the same socket.
    socket_ = INVALID_SOCKET;
    try {
        winsock_.closesocket(s);
        // Gives back the WSAStartup that Open made for this connection.
        if (startups_ > 0) {
            --startups_;
            winsock_.WSACleanup();
        }
    } catch (const EWinsockDLLError&) {
        startups_ = 0;
    }
}

void TSmtpCli::CancelLookup() {
    if (asyncRequest_ == 0) return;
    const HANDLE request = asyncRequest_;
    asyncRequest_ = 0;
    // A service look-up has already answered through the queue; only host look-ups cancel.
    if (step_ != Step::HostLookup) return;
    try {
        winsock_.WSACancelAsyncRequest(request);
    } catch (const EWinsockDLLError&) {
    }
}

// Never returns 0, which Finish would report as success.
int TSmtpCli::LastError() {
    const int error = winsock_.WSAGetLastError();
    return error != 0 ? error : WSASYSCALLFAILURE;
}

}  // namespace netcomp
