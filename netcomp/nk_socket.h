// TnkSocket: one outgoing TCP connection that sends text lines and reads the answer into a
// stream. Every step is started asynchronously and then waited for through the program's
// pump, until its notice arrives, the operation is cancelled or the count-down runs out.
// A linked TnkRas makes sure a dial-up connection is up before the socket opens and hangs
// up one it dialled when the socket closes. One operation at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fileio/file_env.h"
#include "netcomp/memory_stream.h"
#include "netcomp/reactor.h"
#include "netcomp/time_counter.h"
#include "netcomp/wait_env.h"
#include "netcomp/winsock_api.h"

namespace netcomp {

class TnkRas;

class TnkSocket {
  public:
    using TNotifyEvent = std::function<void(TnkSocket& sender)>;
    // Perc: percent of the expected length, -1 when none is expected.
    using TrqProgressEvent =
        std::function<void(TnkSocket& sender, std::int32_t perc, std::int32_t transferred)>;
    // The handler may rewrite the message that the exception will carry.
    using TrqErrorEvent = std::function<void(TnkSocket& sender, std::string& msg)>;
    using TLineSentEvent = std::function<void(TnkSocket& sender, const std::string& line)>;

    // The notice numbers of the socket's hidden window.
    static constexpr unsigned MsgHostLookup = 1172;
    static constexpr unsigned MsgServiceLookup = 1173;
    static constexpr unsigned MsgSocketEvent = 1174;
    // The longest answer ReceiveToStream takes unless told otherwise (SetMaxReceived).
    static constexpr std::size_t kMaxReceived = 4 * 1024 * 1024;

    // Unloads the shared library (WinsockLoaded false) until something loads it again. The
    // log of sent lines is written through `files`.
    TnkSocket(TnkWinsock& winsock, WaitEnv env,
              fileio::FileEnv& files = fileio::FileEnv::Default());
    // Closes an open socket (without events) and cleans up every start-up of this socket;
    // it does not hang up the dial-up connection.
    virtual ~TnkSocket();
    TnkSocket(const TnkSocket&) = delete;
    TnkSocket& operator=(const TnkSocket&) = delete;

    // ---- Properties
    bool WinsockLoaded() const { return winsock_.IsLoaded(); }
    // True loads the library unless it is loaded; false unloads it for every socket.
    void SetWinsockLoaded(bool loaded);
    TnkRas* RAS() const { return ras_; }
    void SetRAS(TnkRas* ras);
    const std::string& Server() const { return server_; }
    // A host name or dotted IPv4 address, optionally ":" and a port number.
    void SetServer(std::string server) { server_ = std::move(server); }
    std::uint16_t DefaultPort() const { return defaultPort_; }
    void SetDefaultPort(std::uint16_t port) { defaultPort_ = port; }
    std::int32_t TimeOut() const { return counter_.Limit(); }
    void SetTimeOut(std::int32_t seconds) { counter_.SetLimit(seconds); }
    // The longest the whole of an operation may take, from Reset on, in seconds (0: no
    // limit). TimeOut bounds each wait; a server that sends a byte now and then restarts that
    // count-down, but not this one.
    std::int32_t Deadline() const { return deadline_.Limit(); }
    void SetDeadline(std::int32_t seconds) { deadline_.SetLimit(seconds); }
    // The most bytes ReceiveToStream reads: an answer that reaches it is cut there, the read
    // ends as if the server had closed, and Truncated() tells it.
    std::size_t MaxReceived() const { return maxReceived_; }
    void SetMaxReceived(std::size_t bytes) { maxReceived_ = bytes; }
    bool Truncated() const { return truncated_; }
    const std::string& ServiceName() const { return serviceName_; }
    void SetServiceName(std::string name) { serviceName_ = std::move(name); }
    const std::string& LogFileName() const { return logFileName_; }
    // When set, every sent line is kept and the list is written to this file when the socket
    // is freed.
    void SetLogFileName(std::string name) { logFileName_ = std::move(name); }

    // ---- State that callers may look at
    SOCKET SocketHandle() const { return socket_; }
    std::uint16_t RemotePort() const { return remotePort_; }
    std::uint32_t RemoteAddress() const { return remoteAddress_; }
    const std::string& RemoteAddressText() const { return remoteAddressText_; }
    std::int32_t StartupCount() const { return startupCount_; }

    // ---- Events (called only when set)
    TNotifyEvent OnOpen, OnConnected, OnClosing, OnClosed, OnCancel;
    TrqProgressEvent OnProgress;
    TrqErrorEvent OnError;
    TLineSentEvent OnLineSent;

    // ---- Operations
    // Clears the cancel mark, the count-down's expiry, the notice flags and the cut mark, and
    // starts the deadline; a descendant calls it at the start of every operation.
    void Reset();
    // The first three characters as a decimal number, -1 when they are not one.
    static int ReplyCode(const std::string& line);
    // Dial-up, checks, Winsock start-up, address and port, socket.
    void Open();
    // Closes the socket and releases a dial-up connection the linked TnkRas dialled.
    void Close();
    // Ends the running operation: its wait raises ECanceledError on its next pass.
    void Cancel();

    // The linked TnkRas is being freed: forget it.
    void RasFreed(TnkRas* ras);

  protected:
    void Connect();
    void SendLine(const std::string& line);
    // Reads into the stream at its position; a negative expected length reads until the
    // server closes.
    void ReceiveToStream(MemoryStream& stream, std::int64_t expected);

  private:
    void HandleMessage(unsigned message, std::intptr_t lParam);
    // One pass of a wait: the program's pump, then the count-down's due ticks.
    void PumpOnce();
    template <class Done>
    void WaitUntil(Done done) {
        while (!done()) PumpOnce();
    }
    // The wait's count-down or the operation's deadline has run out.
    bool TimeUp() const { return counter_.Expired() || deadline_.Expired(); }
    void ResolveHost();
    void ResolvePort();
    void CreateSocket();
    // The error of the call that just failed; never 0.
    int LastError();
    void CancelLookup();
    [[noreturn]] void RaiseSocketErrorAlways(int code);
    void RaiseSocketError(int code);
    [[noreturn]] void RaiseTimedOut();
    [[noreturn]] void RaiseCanceled();
    void Fire(const TNotifyEvent& event) {
        if (event) event(*this);
    }

    TnkWinsock& winsock_;
    WaitEnv env_;
    fileio::FileEnv& files_;
    std::string server_;
    std::string logFileName_;
    std::uint16_t defaultPort_ = 0;
    std::string serviceName_;
    TnkRas* ras_ = nullptr;
    WSADATA wsaData_;
    SOCKET socket_ = INVALID_SOCKET;
    HANDLE asyncRequest_ = 0;
    TTimeCounter counter_;
    TTimeCounter deadline_;
    std::size_t maxReceived_ = kMaxReceived;
    bool truncated_ = false;
    std::uint32_t remoteAddress_ = 0;
    std::string remoteAddressText_;
    std::uint16_t remotePort_ = 0;
    std::int32_t startupCount_ = 0;
    std::vector<std::string> sentLog_;
    HOSTENT hostEntry_;
    SERVENT serviceEntry_;
    bool canceled_ = false;
    bool hostLookupDone_ = false;
    bool serviceLookupDone_ = false;
    bool connectDone_ = false;
    bool readable_ = false;
    bool writable_ = false;
    bool peerClosed_ = false;
    bool errorSeen_ = false;
    std::uint16_t errorCode_ = 0;
    // Last member: its notices must stop before the rest of the socket goes.
    std::unique_ptr<NoticeWindow> window_;
};

}  // namespace netcomp
