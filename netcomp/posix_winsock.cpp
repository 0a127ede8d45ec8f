/*
 * Serves the Winsock 1.1 calls, exported by name, on top of POSIX sockets, with every notice going
 * through the reactor. Start-ups are counted first, and look-ups and new sockets are refused while
 * the count is zero. AsyncSelect ties a socket to a window; Connect, Recv and SocketReady then
 * change its SelectState and call Rearm, which derives from it what the reactor watches. Host
 * look-ups run in the resolver and are polled by PollLookups until FinishLookup fills the caller's
 * entry and posts the notice. Failures leave their code in one shared lastError_, which a later
 * success does not clear.
 */
#include "netcomp/posix_winsock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "netcomp/errno_codes.h"
#include "netcomp/winsock_types.h"

namespace netcomp {
namespace {

// A host look-up under way in the resolver.
struct HostLookup {
    // The request's ar_name points into this string, so it must stay unchanged for as long as the
    // resolver holds the request.
    std::string name;
    addrinfo hints{};
    gaicb request{};
    HWND window = 0;
    unsigned message = 0;
    // Belongs to the caller and is written only in FinishLookup, so it must stay valid until the
    // notice arrives or the look-up is cancelled.
    HOSTENT* result = nullptr;
};

// Frees the look-ups that the resolver has let go of.
void FreeFinished(std::vector<std::unique_ptr<HostLookup>>& lookups) {
    for (auto it = lookups.begin(); it != lookups.end();) {
        // A request still in progress may yet be written to by the resolver, so neither it nor its
        // strings may be freed.
        if (gai_error(&(*it)->request) == EAI_INPROGRESS) {
            ++it;
            continue;
        }
        if ((*it)->request.ar_result) freeaddrinfo((*it)->request.ar_result);
        it = lookups.erase(it);
    }
}

// A socket that reports through notices (after WSAAsyncSelect).
struct SelectState {
    // Zero until AsyncSelect names a window; Rearm watches nothing while it is zero.
    HWND window = 0;
    unsigned message = 0;
    // The FD_ mask the owner asked for; Post drops an event whose bit is missing here.
    long events = 0;
    bool connecting = false;  // a non-blocking connect is under way
    bool readArmed = false;   // the next readable data is reported
    bool closeSent = false;   // FD_CLOSE has been reported; nothing more will be
    // An error the probe for readable data took from the socket: the system reports it only
    // once, so the next recv hands it on.
    int pendingError = 0;
};

// Must outlive its exported functions, since most of them capture this object. The reactor in turn
// must outlive the library, and also any look-ups the destructor leaves behind with it.
class PosixWinsock : public WinsockLibrary {
  public:
    explicit PosixWinsock(Reactor& reactor);
    ~PosixWinsock() override;

  private:
    int Fail(int code) {
        lastError_ = code;
        return SOCKET_ERROR;
    }
    // Call it directly after the failed system call, before anything else can change errno.
    int FailErrno() { return Fail(WinsockCodeFromErrno(errno)); }
    bool Started() {
        if (startups_ > 0) return true;
        lastError_ = WSANOTINITIALISED;
        return false;
    }
    // Besides rejecting foreign handles, this guards the later sockets_[s] accesses, which would
    // otherwise create an entry for an unknown socket.
    bool Known(SOCKET s) {
        if (sockets_.count(s)) return true;
        lastError_ = WSAENOTSOCK;
        return false;
    }
    // Packs the event into the low half of the value and the Winsock error into the high half:
    // FD_CONNECT (16) with error 10061 gives 0x274D0010.
    void Post(const SelectState& state, int event, int error) {
        if ((state.events & event) == 0) return;
        reactor_.PostMessage(state.window, state.message, 0,
                             WSAMAKESELECTREPLY(event, static_cast<std::uint16_t>(error)));
    }

    int Startup(std::uint16_t version, WSADATA* data);
    int Cleanup();
    HANDLE AsyncHost(HWND window, unsigned message, const std::string& name, HOSTENT* result);
    HANDLE AsyncService(HWND window, unsigned message, const std::string& name,
                        const std::string& protocol, SERVENT* result);
    int CancelAsync(HANDLE request);
    void PollLookups();
    void FinishLookup(HostLookup& lookup, int gaiError);
    int AsyncSelect(SOCKET s, HWND window, unsigned message, long events);
    void Rearm(SOCKET s);
    void SocketReady(SOCKET s, short revents);
    SOCKET Socket(int family, int type, int protocol);
    int Connect(SOCKET s, const SOCKADDR_IN& address);
    int Send(SOCKET s, const char* data, int length, int flags);
    int Recv(SOCKET s, char* buffer, int length, int flags);
    int CloseSocket(SOCKET s);
    std::optional<HOSTENT> HostByName(const std::string& name);
    std::optional<SERVENT> ServByName(const std::string& name, const std::string& protocol);

    Reactor& reactor_;
    int startups_ = 0;
    int lastError_ = 0;
    // Starts at 1 because handle 0 tells the caller that a request failed.
    HANDLE nextRequest_ = 1;
    // Zero while no poller is registered; AsyncHost adds one on demand and PollLookups removes it
    // when nothing is left to watch.
    int pollerId_ = 0;
    // Held by pointer because the resolver keeps the address of each request, which must not move
    // when the map changes.
    std::map<HANDLE, std::unique_ptr<HostLookup>> lookups_;
    // Cancelled look-ups that the resolver is still working on: their memory must live
    // until it lets go of them.
    std::vector<std::unique_ptr<HostLookup>> abandoned_;
    std::map<SOCKET, SelectState> sockets_;  // every socket this instance opened
};

PosixWinsock::PosixWinsock(Reactor& reactor) : reactor_(reactor) {
    Export<int(std::uint16_t, WSADATA*)>(
        "WSAStartup", [this](std::uint16_t v, WSADATA* d) { return Startup(v, d); });
    Export<int()>("WSACleanup", [this] { return Cleanup(); });
    Export<int()>("WSAGetLastError", [this] { return lastError_; });
    Export<HANDLE(HWND, unsigned, const std::string&, HOSTENT*)>(
        "WSAAsyncGetHostByName", [this](HWND w, unsigned m, const std::string& n, HOSTENT* r) {
            return AsyncHost(w, m, n, r);
        });
    Export<HANDLE(HWND, unsigned, const std::string&, const std::string&, SERVENT*)>(
        "WSAAsyncGetServByName",
        [this](HWND w, unsigned m, const std::string& n, const std::string& p, SERVENT* r) {
            return AsyncService(w, m, n, p, r);
        });
    Export<int(HANDLE)>("WSACancelAsyncRequest", [this](HANDLE h) { return CancelAsync(h); });
    Export<int(SOCKET, HWND, unsigned, long)>(
        "WSAAsyncSelect",
        [this](SOCKET s, HWND w, unsigned m, long e) { return AsyncSelect(s, w, m, e); });
    // Nothing here ever blocks, so there is no blocking call to report or cancel.
    Export<bool()>("WSAIsBlocking", [] { return false; });
    Export<int()>("WSACancelBlockingCall", [this] { return Fail(WSAEINVAL); });
    // The result is already in network byte order, so Connect copies it into the address without
    // swapping.
    Export<std::uint32_t(const std::string&)>("inet_addr", [](const std::string& text) {
        in_addr address{};
        if (inet_aton(text.c_str(), &address) == 0) return WS_INADDR_NONE;
        return static_cast<std::uint32_t>(address.s_addr);
    });
    // On a little-endian machine port 43 (0x002B) becomes 11008 (0x2B00).
    Export<std::uint16_t(std::uint16_t)>("htons", [](std::uint16_t v) { return htons(v); });
    Export<SOCKET(int, int, int)>("socket",
                                  [this](int f, int t, int p) { return Socket(f, t, p); });
    Export<int(SOCKET, const SOCKADDR_IN&)>(
        "connect", [this](SOCKET s, const SOCKADDR_IN& a) { return Connect(s, a); });
    Export<int(SOCKET, const char*, int, int)>(
        "send", [this](SOCKET s, const char* d, int n, int f) { return Send(s, d, n, f); });
    Export<int(SOCKET, char*, int, int)>(
        "recv", [this](SOCKET s, char* b, int n, int f) { return Recv(s, b, n, f); });
    Export<int(SOCKET)>("closesocket", [this](SOCKET s) { return CloseSocket(s); });
    Export<std::optional<HOSTENT>(const std::string&)>(
        "gethostbyname", [this](const std::string& n) { return HostByName(n); });
    Export<std::optional<SERVENT>(const std::string&, const std::string&)>(
        "getservbyname",
        [this](const std::string& n, const std::string& p) { return ServByName(n, p); });
    Export<int(std::string*)>("gethostname", [this](std::string* name) {
        // The buffer is zeroed and its last byte held back, so the name is terminated even if the
        // system cuts it at 255 characters.
        char buffer[256] = {};
        if (::gethostname(buffer, sizeof buffer - 1) != 0) return FailErrno();
        *name = buffer;
        return 0;
    });
}

PosixWinsock::~PosixWinsock() {
    // The poller calls into this object, so it has to go before the look-ups are taken apart.
    if (pollerId_) reactor_.RemovePoller(pollerId_);
    for (auto& [handle, lookup] : lookups_) abandoned_.push_back(std::move(lookup));
    // The resolver may still write into a request it has not let go of: such requests are
    // handed to the notice loop, which frees them once the resolver is done, so that freeing
    // the library never waits for a slow name server.
    auto leftovers = std::make_shared<std::vector<std::unique_ptr<HostLookup>>>();
    for (auto& lookup : abandoned_) {
        // Any answer other than EAI_NOTCANCELED means the resolver has finished with the request
        // or dropped it, so its memory can go at once.
        if (gai_cancel(&lookup->request) == EAI_NOTCANCELED) {
            leftovers->push_back(std::move(lookup));
        } else if (lookup->request.ar_result) {
            freeaddrinfo(lookup->request.ar_result);
        }
    }
    if (!leftovers->empty()) {
        // The poller needs its own number to remove itself, but that is known only after AddPoller
        // returns; the shared integer carries it into the lambda. The reactor is captured by
        // reference there because this object will be gone by then.
        auto id = std::make_shared<int>(0);
        Reactor& reactor = reactor_;
        *id = reactor.AddPoller([leftovers, id, &reactor] {
            FreeFinished(*leftovers);
            if (leftovers->empty()) reactor.RemovePoller(*id);
        });
    }
    // Sockets the owner left open are closed here without a notice. Unwatching comes first, as the
    // watch callback refers to this object.
    for (const auto& [s, state] : sockets_) {
        reactor_.Unwatch(s);
        ::close(s);
    }
}

// The low byte is the major version and the high byte the minor: 0x0101 is 1.1 and passes, 0x0002
// is 2.0 and passes, 0x0001 is 1.0 and is refused. The error is returned directly and lastError_
// stays as it was.
int PosixWinsock::Startup(std::uint16_t version, WSADATA* data) {
    // Version 1.1 and anything above it are served as 1.1.
    const int major = version & 0xFF;
    const int minor = version >> 8;
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    if (data) {
        data->wVersion = 0x0101;
        data->wHighVersion = 0x0101;
        data->szDescription = "Winsock 1.1 over POSIX sockets";
    }
    // Each successful start-up counts, so it takes as many Cleanup calls before Started fails
    // again.
    ++startups_;
    return 0;
}

int PosixWinsock::Cleanup() {
    if (!Started()) return SOCKET_ERROR;
    // Only the count drops; open sockets stay in the map until CloseSocket or the destructor takes
    // them.
    --startups_;
    return 0;
}

// Returns at once with a handle, or with 0 and the reason in lastError_. The notice comes later,
// from a poller pass.
HANDLE PosixWinsock::AsyncHost(HWND window, unsigned message, const std::string& name,
                               HOSTENT* result) {
    if (!Started()) return 0;
    if (!result) {
        lastError_ = WSAEFAULT;
        return 0;
    }
    // Allocated on the heap so that the addresses handed to the resolver stay valid when ownership
    // moves into lookups_ or abandoned_.
    auto lookup = std::make_unique<HostLookup>();
    lookup->name = name;
    lookup->hints.ai_family = AF_INET;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->request.ar_name = lookup->name.c_str();
    lookup->request.ar_request = &lookup->hints;
    lookup->window = window;
    lookup->message = message;
    lookup->result = result;
    gaicb* list[] = {&lookup->request};
    sigevent notify{};
    // The resolver sends no signal and starts no thread on completion; PollLookups finds out by
    // asking gai_error.
    notify.sigev_notify = SIGEV_NONE;
    const int started = getaddrinfo_a(GAI_NOWAIT, list, 1, &notify);
    // Nothing was queued in this case, so the look-up can be freed on return and no notice will
    // follow.
    if (started != 0) {
        lastError_ = WinsockCodeFromLookup(started, errno);
        return 0;
    }
    const HANDLE handle = nextRequest_++;
    lookups_.emplace(handle, std::move(lookup));
    if (!pollerId_) pollerId_ = reactor_.AddPoller([this] { PollLookups(); });
    return handle;
}

// Runs on each reactor pass while look-ups exist. A finished one is reported and then erased, so
// its notice is posted only once.
void PosixWinsock::PollLookups() {
    for (auto it = lookups_.begin(); it != lookups_.end();) {
        const int state = gai_error(&it->second->request);
        if (state == EAI_INPROGRESS) {
            ++it;
            continue;
        }
        FinishLookup(*it->second, state);
        it = lookups_.erase(it);
    }
    FreeFinished(abandoned_);
    // Cancelled look-ups count too: without the poller nobody would free them before the
    // destructor runs.
    if (lookups_.empty() && abandoned_.empty()) {
        reactor_.RemovePoller(pollerId_);
        pollerId_ = 0;
    }
}

// Fills the caller's entry before posting, so the data is in place when the notice is handled. If
// the resolver failed, the entry is left untouched and the notice carries the error.
void PosixWinsock::FinishLookup(HostLookup& lookup, int gaiError) {
    int error = 0;
    if (gaiError != 0) {
        error = WinsockCodeFromLookup(gaiError, errno);
    } else {
        // This is the name as asked for, not a canonical name from the resolver.
        lookup.result->h_name = lookup.name;
        lookup.result->h_addr_list.clear();
        for (addrinfo* info = lookup.request.ar_result; info; info = info->ai_next) {
            if (info->ai_family != AF_INET) continue;
            const auto* address = reinterpret_cast<const sockaddr_in*>(info->ai_addr);
            std::array<std::uint8_t, 4> bytes;
            std::memcpy(bytes.data(), &address->sin_addr.s_addr, 4);
            lookup.result->h_addr_list.push_back(bytes);
        }
        // An answer without an IPv4 address counts as a failure, so a notice with error 0 means at
        // least one address is in the list.
        if (lookup.result->h_addr_list.empty()) error = WSANO_DATA;
    }
    if (lookup.request.ar_result) {
        freeaddrinfo(lookup.request.ar_result);
        lookup.request.ar_result = nullptr;
    }
    // Zero is passed where a handle could go, so the receiver can tell requests apart only by
    // window and message number.
    reactor_.PostMessage(lookup.window, lookup.message, 0,
                         WSAMAKESELECTREPLY(0, static_cast<std::uint16_t>(error)));
}

HANDLE PosixWinsock::AsyncService(HWND window, unsigned message, const std::string& name,
                                  const std::string& protocol, SERVENT* result) {
    if (!Started()) return 0;
    if (!result) {
        lastError_ = WSAEFAULT;
        return 0;
    }
    // The services database is a local file: looking it up now and reporting through the
    // queue keeps the caller's view asynchronous without a resolver thread.
    const auto found = ServByName(name, protocol);
    int error = 0;
    if (found) {
        *result = *found;
    } else {
        error = WSANO_DATA;
    }
    // This handle is not entered in lookups_: the result is already written and the notice is
    // about to be posted, so CancelAsync answers WSAEINVAL for it.
    const HANDLE handle = nextRequest_++;
    reactor_.PostMessage(window, message, 0,
                         WSAMAKESELECTREPLY(0, static_cast<std::uint16_t>(error)));
    return handle;
}

// Stops a look-up that has not been reported yet; its notice will then not be posted and the
// caller's entry not be written. Once PollLookups has reported it, the handle is unknown and the
// call fails with WSAEINVAL.
int PosixWinsock::CancelAsync(HANDLE request) {
    const auto found = lookups_.find(request);
    if (found == lookups_.end()) return Fail(WSAEINVAL);
    if (gai_cancel(&found->second->request) == EAI_CANCELED) {
        if (found->second->request.ar_result) freeaddrinfo(found->second->request.ar_result);
    } else {
        // Reached when the resolver is busy with the request or has just finished it; either way
        // FreeFinished releases it on a later poller pass.
        abandoned_.push_back(std::move(found->second));
    }
    lookups_.erase(found);
    return 0;
}

SOCKET PosixWinsock::Socket(int family, int type, int protocol) {
    if (!Started()) return INVALID_SOCKET;
    if (family != AF_INET_WS) return Fail(WSAEAFNOSUPPORT);
    if (type != SOCK_STREAM_WS) return Fail(WSAESOCKTNOSUPPORT);
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, protocol);
    if (s < 0) return FailErrno();
    sockets_.emplace(s, SelectState{});
    return s;
}

// Makes the socket non-blocking and sets where its events go; a second call replaces window,
// message and mask. Call it before Connect, which then reports its outcome by notice instead of
// waiting for it.
int PosixWinsock::AsyncSelect(SOCKET s, HWND window, unsigned message, long events) {
    if (!Known(s)) return SOCKET_ERROR;
    const int flags = fcntl(s, F_GETFL);
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) return FailErrno();
    SelectState& state = sockets_[s];
    state.window = window;
    state.message = message;
    state.events = events;
    Rearm(s);
    return 0;
}

// Must be called after every change to the flags or the window, as the reactor's watch is not
// updated otherwise. A connect under way waits for POLLOUT; an armed socket not yet reported
// closed waits for POLLIN.
void PosixWinsock::Rearm(SOCKET s) {
    const SelectState& state = sockets_[s];
    short wanted = 0;
    if (state.window != 0) {
        if (state.connecting) wanted |= POLLOUT;
        if (state.readArmed && !state.closeSent) wanted |= POLLIN;
    }
    if (wanted == 0) {
        // Readiness stays signalled until the data is read, so a watch left on would call
        // SocketReady on every pass.
        reactor_.Unwatch(s);
    } else {
        reactor_.Watch(s, wanted, [this, s](short revents) { SocketReady(s, revents); });
    }
}

void PosixWinsock::SocketReady(SOCKET s, short revents) {
    // Uses find because indexing would create a fresh entry if the socket had been closed
    // meanwhile.
    auto found = sockets_.find(s);
    if (found == sockets_.end()) return;
    SelectState& state = found->second;
    if (state.connecting) {
        if ((revents & (POLLOUT | POLLERR | POLLHUP)) == 0) return;
        state.connecting = false;
        int error = 0;
        socklen_t length = sizeof error;
        // A non-blocking connect leaves its result in SO_ERROR, where 0 means connected. If the
        // query itself fails, its errno serves as the result.
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        if (error != 0) {
            // readArmed stays false after a failed connect, so the Rearm below ends the watch.
            Post(state, FD_CONNECT, WinsockCodeFromErrno(error));
        } else {
            Post(state, FD_CONNECT, 0);
            // A fresh connection has room to send, so the owner hears FD_WRITE right after
            // FD_CONNECT.
            Post(state, FD_WRITE, 0);
            state.readArmed = true;
        }
        Rearm(s);
        return;
    }
    if (!state.readArmed || state.closeSent) return;
    char probe;
    // Peeking leaves the byte for the owner's recv and tells data, an orderly close and an error
    // apart, which the poll flags alone do not.
    const ssize_t n = ::recv(s, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
        // Reported once until the owner reads, as a notice per arrival would flood the queue.
        state.readArmed = false;
        Post(state, FD_READ, 0);
    } else if (n == 0) {
        // Reached only when no unread data is left. If a server sends 300 bytes and closes, the
        // owner gets FD_READ first; its Recv arms the socket again, and FD_CLOSE follows once all
        // 300 are read.
        state.closeSent = true;
        Post(state, FD_CLOSE, 0);
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        state.closeSent = true;
        state.pendingError = WinsockCodeFromErrno(errno);
        Post(state, FD_CLOSE, state.pendingError);
    }
    // An EAGAIN or EINTR changes no flag, so the socket simply stays watched for the next try.
    Rearm(s);
}

int PosixWinsock::Connect(SOCKET s, const SOCKADDR_IN& address) {
    if (!Known(s)) return SOCKET_ERROR;
    if (address.sin_family != AF_INET_WS) return Fail(WSAEAFNOSUPPORT);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // Port and address arrive in network byte order and are copied as they are.
    target.sin_port = address.sin_port;
    target.sin_addr.s_addr = address.sin_addr;
    SelectState& state = sockets_[s];
    if (::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        // A connect that succeeds at once posts the same notices as one finished in SocketReady,
        // so the owner needs only one path.
        if (state.window != 0) {
            Post(state, FD_CONNECT, 0);
            Post(state, FD_WRITE, 0);
            state.readArmed = true;
            Rearm(s);
        }
        return 0;
    }
    if (errno == EINPROGRESS) {
        // The flag makes SocketReady take the next readiness as the outcome of the connect.
        // WSAEWOULDBLOCK therefore means "under way" to the caller, not failure.
        state.connecting = true;
        Rearm(s);
        return Fail(WSAEWOULDBLOCK);
    }
    return FailErrno();
}

int PosixWinsock::Send(SOCKET s, const char* data, int length, int flags) {
    if (!Known(s)) return SOCKET_ERROR;
    // A negative length would turn into a huge size when cast to size_t.
    if (length < 0) return Fail(WSAEINVAL);
    // A peer that has gone away must give an error, never end the program with SIGPIPE.
    const ssize_t n = ::send(s, data, static_cast<std::size_t>(length), flags | MSG_NOSIGNAL);
    if (n < 0) return FailErrno();
    // May be less than length when the send buffer fills up; sending the rest is up to the caller.
    return static_cast<int>(n);
}

int PosixWinsock::Recv(SOCKET s, char* buffer, int length, int flags) {
    if (!Known(s)) return SOCKET_ERROR;
    if (length < 0) return Fail(WSAEINVAL);
    SelectState& state = sockets_[s];
    // Handed out once and then cleared; the recv after it asks the system again.
    if (state.pendingError != 0) {
        const int pending = state.pendingError;
        state.pendingError = 0;
        return Fail(pending);
    }
    const ssize_t n = ::recv(s, buffer, static_cast<std::size_t>(length), flags);
    // Saved because Rearm may make system calls that overwrite errno.
    const int error = errno;
    // Each read arms the next FD_READ, even one that failed or left data behind. With 500 bytes
    // waiting and a buffer of 200, the remaining 300 cause a new notice.
    if (state.window != 0 && !state.connecting && !state.closeSent) {
        state.readArmed = true;
        Rearm(s);
    }
    if (n < 0) return Fail(WinsockCodeFromErrno(error));
    // Zero means that the peer has closed its side, or that length was 0.
    return static_cast<int>(n);
}

int PosixWinsock::CloseSocket(SOCKET s) {
    if (!Known(s)) return SOCKET_ERROR;
    // The watch and the state must go before the close, since the system may give the same number
    // to the next socket opened. They are gone even if close reports an error.
    reactor_.Unwatch(s);
    sockets_.erase(s);
    if (::close(s) != 0) return FailErrno();
    return 0;
}

// Returns the answer from the call itself, so it waits for the resolver, unlike AsyncHost. Failure
// gives an empty optional and sets lastError_.
std::optional<HOSTENT> PosixWinsock::HostByName(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (error != 0) {
        lastError_ = WinsockCodeFromLookup(error, errno);
        return std::nullopt;
    }
    HOSTENT entry;
    entry.h_name = name;
    for (addrinfo* info = found; info; info = info->ai_next) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(info->ai_addr);
        std::array<std::uint8_t, 4> bytes;
        // Copies the address out, because the list is freed before the entry is returned.
        std::memcpy(bytes.data(), &address->sin_addr.s_addr, 4);
        entry.h_addr_list.push_back(bytes);
    }
    freeaddrinfo(found);
    return entry;
}

std::optional<SERVENT> PosixWinsock::ServByName(const std::string& name,
                                                const std::string& protocol) {
    servent entry{};
    servent* found = nullptr;
    char buffer[1024];
    // The call can return 0 and still find nothing, leaving the pointer null, so both are checked.
    if (getservbyname_r(name.c_str(), protocol.c_str(), &entry, buffer, sizeof buffer, &found) !=
            0 ||
        !found) {
        lastError_ = WSANO_DATA;
        return std::nullopt;
    }
    // The name lies in the local buffer and is copied into the result before that goes. The port
    // stays in network byte order, as Winsock callers expect.
    return SERVENT{found->s_name, static_cast<std::uint16_t>(found->s_port)};
}

}  // namespace

std::unique_ptr<WinsockLibrary> MakePosixWinsock(Reactor& reactor) {
    return std::make_unique<PosixWinsock>(reactor);
}

void RegisterPosixWinsock(WinsockRegistry& registry, Reactor& reactor) {
    // Each call of the factory builds a separate library with its own start-up count and sockets.
    // It holds the reactor by reference, so the reactor must live as long as the registry may call
    // it.
    registry.Register(kPosixWinsockName, [&reactor] { return MakePosixWinsock(reactor); });
}

}  // namespace netcomp
