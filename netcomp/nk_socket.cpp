/*
 * Runs one TCP conversation over the Winsock calls while the caller waits. Open resolves host and
 * port and creates the socket, Connect joins it to the server, SendLine and ReceiveToStream move
 * the data, and Close ends it. Lookup results and socket events arrive as window messages; the
 * pump brings them to HandleMessage, which sets the flags that the waits test along with the
 * timers and canceled_. Socket failures go through the Raise functions, which call OnError before
 * they throw. Reset has to come before a further run, as a leftover hostLookupDone_ would satisfy
 * the next lookup's wait at once.
 */
#include "netcomp/nk_socket.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "netcomp/error_texts.h"
#include "netcomp/nk_ras.h"
#include "netcomp/save_list.h"

namespace netcomp {
namespace {

constexpr std::size_t kBlockSize = 8192;
constexpr long kAllEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

}  // namespace

TnkSocket::TnkSocket(TnkWinsock& winsock, WaitEnv env, fileio::FileEnv& files)
    : winsock_(winsock),
      env_(std::move(env)),
      files_(files),
      counter_(env_.clock),
      deadline_(env_.clock) {
    // A limit of 0 means no overall deadline: Reset starts this timer only for a limit above 0.
    deadline_.SetLimit(0);
    if (!env_.pump) throw std::invalid_argument("TnkSocket needs a pump hook");
    window_ = std::make_unique<NoticeWindow>(
        env_.reactor, [this](unsigned message, std::uintptr_t, std::intptr_t lParam) {
            HandleMessage(message, lParam);
        });
    SetWinsockLoaded(false);
}

TnkSocket::~TnkSocket() {
    // The window's callback holds this object's pointer, so it goes first and no late message can
    // reach a half-destroyed socket.
    window_.reset();
    if (ras_) ras_->Unlink(this);
    // The library may have gone (unloaded through another socket): then so has all it held.
    try {
        CancelLookup();
        if (socket_ != INVALID_SOCKET) winsock_.closesocket(socket_);
    } catch (const std::exception&) {
    }
    try {
        // One cleanup for each startup that succeeded in Open, as Winsock counts them in pairs.
        for (; startupCount_ > 0; --startupCount_) winsock_.WSACleanup();
    } catch (const std::exception&) {
    }
    if (!logFileName_.empty()) {
        try {
            SaveListToFile(files_, sentLog_, logFileName_);
        } catch (const std::exception&) {
            // A destructor cannot report; the log is a debugging aid that nothing here turns on.
        }
    }
}

void TnkSocket::SetWinsockLoaded(bool loaded) {
    if (!loaded) {
        winsock_.Unload();
    } else if (!winsock_.IsLoaded()) {
        winsock_.Load();
    }
}

// Keeps both sides in step: the old component forgets this socket and the new one learns of it, so
// that whichever is destroyed first can tell the other.
void TnkSocket::SetRAS(TnkRas* ras) {
    if (ras_ == ras) return;
    if (ras_) ras_->Unlink(this);
    ras_ = ras;
    if (ras_) ras_->Link(this);
}

// Called from the component's destructor while it walks its list of sockets, so it must not call
// Unlink.
void TnkSocket::RasFreed(TnkRas* ras) {
    if (ras_ == ras) ras_ = nullptr;
}

void TnkSocket::HandleMessage(unsigned message, std::intptr_t lParam) {
    switch (message) {
        case MsgHostLookup:
            // Set even when the lookup failed, so that the wait ends; errorSeen_ then tells the
            // two outcomes apart.
            hostLookupDone_ = true;
            break;
        case MsgServiceLookup:
            serviceLookupDone_ = true;
            break;
        case MsgSocketEvent:
            break;
        default:
            return;
    }
    // Winsock packs the error into the high word of lParam and, for socket events, the event into
    // the low word. An event with an error sets no event flag, so waits for one have to test
    // errorSeen_ as well.
    errorCode_ = HiWord(lParam);
    errorSeen_ = errorCode_ != 0;
    if (message != MsgSocketEvent || errorSeen_) return;
    switch (LoWord(lParam)) {
        case FD_READ:
            readable_ = true;
            break;
        case FD_WRITE:
            writable_ = true;
            break;
        case FD_CONNECT:
            connectDone_ = true;
            break;
        case FD_CLOSE:
            peerClosed_ = true;
            break;
        default:
            break;
    }
}

// Messages are delivered before the timers are polled, so an answer that is already waiting gets
// its flag set before time can run out.
void TnkSocket::PumpOnce() {
    env_.pump();
    counter_.Poll();
    deadline_.Poll();
}

void TnkSocket::Reset() {
    canceled_ = false;
    truncated_ = false;
    counter_.SetExpired(false);
    deadline_.Stop();
    deadline_.SetExpired(false);
    // This timer runs on across the steps, while counter_ is started afresh for each wait.
    if (deadline_.Limit() > 0) deadline_.Start();
    asyncRequest_ = 0;
    errorSeen_ = false;
    hostLookupDone_ = serviceLookupDone_ = connectDone_ = false;
    readable_ = writable_ = peerClosed_ = false;
}

// Reads only the first three characters: "250-ready" gives 250, while "25" and "2x0" give -1.
int TnkSocket::ReplyCode(const std::string& line) {
    if (line.size() < 3) return -1;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return -1;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

void TnkSocket::Open() {
    // The dial-up link has to stand before anything else, since the host lookup already needs the
    // network.
    if (ras_) ras_->Connect();
    Fire(OnOpen);
    if (server_.empty()) RaiseSocketError(kTextServerRequired);
    if (winsock_.WSAStartup(0x0101, &wsaData_) != 0) RaiseSocketError(kTextInvalidVersion);
    // Counted only after success, so the destructor never cleans up a startup that failed.
    ++startupCount_;
    ResolveHost();
    ResolvePort();
    CreateSocket();
}

void TnkSocket::ResolveHost() {
    // Host names are taken whole: cutting one would look up a different host.
    const std::string host = server_.substr(0, server_.find(':'));
    // A dotted address needs no lookup, so this path returns without waiting.
    const std::uint32_t literal = winsock_.inet_addr(host);
    if (literal != WS_INADDR_NONE) {
        remoteAddress_ = literal;
        return;
    }
    // hostEntry_ is a member because the lookup fills it after this call has returned. A request
    // handle of 0 means the lookup did not start.
    asyncRequest_ = winsock_.WSAAsyncGetHostByName(window_->Id(), MsgHostLookup, host, &hostEntry_);
    if (asyncRequest_ == 0) RaiseSocketErrorAlways(LastError());
    counter_.Start();
    WaitUntil([&] { return hostLookupDone_ || TimeUp() || canceled_; });
    counter_.Stop();
    // A lookup left running after a timeout or cancel could still write to hostEntry_ and post its
    // message into a later run.
    if (!hostLookupDone_) CancelLookup();
    asyncRequest_ = 0;
    if (errorSeen_) RaiseSocketError(errorCode_);
    if (TimeUp()) RaiseTimedOut();
    if (canceled_) RaiseCanceled();
    env_.pump();
    if (hostEntry_.h_addr_list.empty()) RaiseSocketErrorAlways(kTextCannotResolve);
    // Only the first address is used; the others are not tried if it fails to connect.
    const auto& bytes = hostEntry_.h_addr_list.front();
    remoteAddressText_ = std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                         std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
    remoteAddress_ = winsock_.inet_addr(remoteAddressText_);
    if (remoteAddress_ == WS_INADDR_NONE) RaiseSocketErrorAlways(kTextCannotResolve);
}

// A number after the colon wins: "mail:2525" gives port 2525 without a lookup. With "mail:abc" or
// "mail:70000" the text is dropped and serviceName_ is looked up instead.
void TnkSocket::ResolvePort() {
    const auto colon = server_.find(':');
    if (colon != std::string::npos) {
        const std::string text = server_.substr(colon + 1);
        long port = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
        // Only a whole number that is a port counts; anything else asks the services.
        if (error == std::errc() && end == text.data() + text.size() && port >= 1 &&
            port <= 65535) {
            remotePort_ = static_cast<std::uint16_t>(port);
            return;
        }
    }
    if (serviceName_.empty()) RaiseSocketErrorAlways(kTextServiceRequired);
    if (canceled_) RaiseCanceled();
    asyncRequest_ = winsock_.WSAAsyncGetServByName(window_->Id(), MsgServiceLookup, serviceName_,
                                                   "tcp", &serviceEntry_);
    // Unlike the host, the port has a fallback: a lookup that fails or times out yields
    // defaultPort_ and no exception.
    if (asyncRequest_ == 0) {
        remotePort_ = defaultPort_;
        return;
    }
    counter_.Start();
    WaitUntil([&] { return serviceLookupDone_ || canceled_ || TimeUp(); });
    counter_.Stop();
    if (!serviceLookupDone_) CancelLookup();
    asyncRequest_ = 0;
    if (errorSeen_ || TimeUp()) {
        remotePort_ = defaultPort_;
    } else if (canceled_) {
        RaiseCanceled();
    } else {
        // s_port comes in network byte order, and swapping is its own inverse, so htons turns it
        // back. The parentheses keep a system macro named htons from replacing the member call.
        remotePort_ = (winsock_.htons)(serviceEntry_.s_port);
    }
}

void TnkSocket::CreateSocket() {
    socket_ = winsock_.socket(AF_INET_WS, SOCK_STREAM_WS, 0);
    if (socket_ == INVALID_SOCKET) RaiseSocketErrorAlways(LastError());
}

void TnkSocket::Connect() {
    if (canceled_) RaiseCanceled();
    SOCKADDR_IN address;
    address.sin_family = AF_INET_WS;
    address.sin_port = (winsock_.htons)(remotePort_);
    address.sin_addr = remoteAddress_;
    errorSeen_ = false;
    // Asked for before connect, so that the FD_CONNECT event cannot be missed. It also makes the
    // socket non-blocking, which is why WSAEWOULDBLOCK below means under way and not failed.
    if (winsock_.WSAAsyncSelect(socket_, window_->Id(), MsgSocketEvent, kAllEvents) ==
        SOCKET_ERROR) {
        RaiseSocketErrorAlways(LastError());
    }
    counter_.Start();
    if (winsock_.connect(socket_, address) == SOCKET_ERROR) {
        const int error = LastError();
        if (error != WSAEWOULDBLOCK) RaiseSocketErrorAlways(error);
    }
    WaitUntil([&] { return connectDone_ || canceled_ || TimeUp() || errorSeen_; });
    counter_.Stop();
    if (canceled_) RaiseCanceled();
    if (TimeUp()) RaiseTimedOut();
    if (errorSeen_) RaiseSocketError(errorCode_);
    Fire(OnConnected);
}

void TnkSocket::SendLine(const std::string& line) {
    if (socket_ == INVALID_SOCKET) RaiseSocketErrorAlways(kTextConnectFirst);
    const std::string data = line + "\r\n";
    std::size_t sent = 0;
    counter_.Start();
    // send may take only part of the data, so sent moves on by what it accepted and the rest goes
    // in the next turn. A full send buffer shows as WSAEWOULDBLOCK and is simply tried again.
    do {
        PumpOnce();
        if (sent < data.size()) {
            const int n =
                winsock_.send(socket_, data.data() + sent, static_cast<int>(data.size() - sent), 0);
            if (n == SOCKET_ERROR) {
                const int error = LastError();
                // A handler run by the pump may have cancelled and closed the socket; the error
                // that follows is then reported as the cancel, after the loop.
                if (error != WSAEWOULDBLOCK && !canceled_) RaiseSocketErrorAlways(error);
            } else {
                sent += static_cast<std::size_t>(n);
            }
        }
        PumpOnce();
    } while (sent < data.size() && !TimeUp() && !canceled_);
    counter_.Stop();
    if (TimeUp()) RaiseTimedOut();
    if (canceled_) RaiseCanceled();
    if (!logFileName_.empty()) sentLog_.push_back(line);
    if (OnLineSent) OnLineSent(*this, line);
}

// Reads until expected bytes have come, or until the server closes when expected is negative. A
// close before the expected count also ends it without an exception, so a caller that needs every
// byte has to compare the size.
void TnkSocket::ReceiveToStream(MemoryStream& stream, std::int64_t expected) {
    if (OnProgress) OnProgress(*this, 0, 0);
    std::int64_t total = 0;
    counter_.Start();
    // A server that closes without a word has answered: the close also ends the first wait.
    WaitUntil([&] { return readable_ || peerClosed_ || canceled_ || TimeUp() || errorSeen_; });
    counter_.Stop();
    if (canceled_) RaiseCanceled();
    if (TimeUp()) RaiseTimedOut();
    if (errorSeen_) RaiseSocketError(errorCode_);
    readable_ = false;

    std::vector<char> buffer(kBlockSize + 1);
    bool finished = false;
    counter_.Start();
    do {
        PumpOnce();
        // With 10000 bytes expected, the first request is for 8192 and, if that arrives whole, the
        // next for 1808, so nothing beyond the answer is taken from the socket.
        std::size_t block = kBlockSize;
        if (expected >= 0)
            block = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(kBlockSize), expected - total));
        // Never past the cap: what arrived up to it is kept, the rest is not read.
        block = std::min(block, maxReceived_ - static_cast<std::size_t>(total));
        const int n = winsock_.recv(socket_, buffer.data(), static_cast<int>(block), 0);
        if (n == SOCKET_ERROR) {
            const int error = LastError();
            if (error != WSAEWOULDBLOCK && !canceled_) RaiseSocketErrorAlways(error);
        } else {
            if (n > 0) {
                total += n;
                stream.Write(buffer.data(), static_cast<std::size_t>(n));
                // -1 tells OnProgress that the full size is unknown or zero. Otherwise 3000 of
                // 8000 bytes, 37.5 percent, is reported as 38.
                std::int32_t perc = -1;
                if (expected > 0) {
                    perc = static_cast<std::int32_t>(
                        std::lround(static_cast<double>(stream.Position()) * 100.0 / expected));
                }
                if (OnProgress) OnProgress(*this, perc, static_cast<std::int32_t>(total));
            }
            // Starting again after each successful read makes this limit apply to silence and not
            // to the length of the whole transfer.
            counter_.Stop();
            counter_.Start();
        }
        PumpOnce();
        // Reaching the cap with exactly the expected size is a complete answer and not a truncated
        // one.
        truncated_ = static_cast<std::size_t>(total) >= maxReceived_ && total != expected;
        // The close notice can come while data is still buffered, so reading goes on until recv
        // returns 0.
        finished = (peerClosed_ && n == 0) || total == expected || truncated_;
    } while (!finished && !canceled_ && !TimeUp());
    counter_.Stop();
    // A read that finished counts as a success even if a cancel or timeout came in the same turn.
    if (finished) {
        Fire(OnClosed);
        return;
    }
    if (canceled_) RaiseCanceled();
    RaiseTimedOut();
}

void TnkSocket::Close() {
    if (socket_ != INVALID_SOCKET) {
        Fire(OnClosing);
        const SOCKET s = socket_;
        // Cleared before the close call, so a handler that calls Close again from OnClosed finds
        // nothing left to close.
        socket_ = INVALID_SOCKET;
        winsock_.closesocket(s);
        Fire(OnClosed);
    }
    // Runs even without a socket, which also stops a dial still under way; a connection the
    // component did not dial stays up.
    if (ras_) ras_->Cancel();
}

// Throws nothing itself: the flag is set first, and the wait that is running sees it and raises
// the cancel in its own call.
void TnkSocket::Cancel() {
    canceled_ = true;
    Fire(OnCancel);
    CancelLookup();
    Close();
}

int TnkSocket::LastError() {
    const int error = winsock_.WSAGetLastError();
    // Never 0, as RaiseSocketError would take that for no error and return.
    return error != 0 ? error : WSASYSCALLFAILURE;
}

void TnkSocket::CancelLookup() {
    if (asyncRequest_ == 0) return;
    const HANDLE request = asyncRequest_;
    // Cleared before the call, so the same request is not cancelled twice, even if the call
    // throws.
    asyncRequest_ = 0;
    winsock_.WSACancelAsyncRequest(request);
}

// For codes that may be 0; callers that must not continue use RaiseSocketErrorAlways.
void TnkSocket::RaiseSocketError(int code) {
    if (code == 0) return;
    RaiseSocketErrorAlways(code);
}

void TnkSocket::RaiseSocketErrorAlways(int code) {
    counter_.Stop();
    std::string msg = ErrorTextOrNumber(code);
    if (OnError) OnError(*this, msg);
    // After a reset the connection is dead, so our end is closed at once; other errors leave the
    // socket for the caller to close.
    if (code == WSAECONNRESET) Close();
    throw ESocketError(msg);
}

void TnkSocket::RaiseTimedOut() {
    counter_.Stop();
    std::string msg = *ErrorText(kTextTimedOut);
    if (OnError) OnError(*this, msg);
    // Unlike a cancel, a timeout has had no cleanup yet, so the pending lookup and the socket are
    // dropped here before the throw.
    CancelLookup();
    if (winsock_.WSAIsBlocking()) winsock_.WSACancelBlockingCall();
    Close();
    throw ETimedOutError();
}

// Does not close anything, because Cancel has already called Close.
void TnkSocket::RaiseCanceled() {
    counter_.Stop();
    std::string msg = *ErrorText(kTextCanceled);
    if (OnError) OnError(*this, msg);
    throw ECanceledError();
}

}  // namespace netcomp
