// TSmtpCli: the small SMTP client that mails documents. Its requests run asynchronously on
// the program's notice loop: each request is started, returns at once, and ends with one
// OnRequestDone, delivered from the loop, so the next request can be started from there. It
// sends without logging in and never asks the server for extensions. One request at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netcomp/clock.h"
#include "netcomp/reactor.h"
#include "netcomp/time_counter.h"
#include "netcomp/winsock_api.h"

namespace netcomp {

// The requests, under the numbers that the status line shows. The open request reports its
// end as the connect step.
enum TSmtpRequest : int { smtpConnect = 0, smtpQuit = 5, smtpMail = 8 };

class TSmtpCli {
  public:
    // Error: 0, the server's reply code when it refused a step (e.g. 550), a Winsock error
    // number, or one of the components' own numbers (timed out, bad mail field...).
    using TSmtpRequestDone = std::function<void(TSmtpCli& sender, TSmtpRequest rqType, int error)>;
    // Asks for body line `lineNum` (from 1) into `line`; `more` := false when the body is
    // complete (the line is then not used). Lines may be of any length.
    using TSmtpGetData =
        std::function<void(TSmtpCli& sender, int lineNum, std::string& line, bool& more)>;

    // The notice numbers of the client's hidden window.
    static constexpr unsigned MsgHostLookup = 1180;
    static constexpr unsigned MsgServiceLookup = 1181;
    static constexpr unsigned MsgSocketEvent = 1182;
    static constexpr unsigned MsgRequestDone = 1183;
    // The port used when the Port text is neither a number nor a known service.
    static constexpr std::uint16_t kDefaultPort = 25;

    TSmtpCli(TnkWinsock& winsock, Reactor& reactor, const MonotonicClock& clock);
    // Drops a running request without an event and closes the connection.
    ~TSmtpCli();
    TSmtpCli(const TSmtpCli&) = delete;
    TSmtpCli& operator=(const TSmtpCli&) = delete;

    // ---- Properties, read when a request starts
    std::string Host;                   // host name or dotted address
    std::string Port = "smtp";          // service name or port number
    std::string FromName;               // envelope sender
    std::vector<std::string> RcptName;  // envelope recipients
    std::string HdrFrom, HdrTo, HdrSubject;
    // Seconds a step may wait for the server.
    std::int32_t TimeOut() const { return counter_.Limit(); }
    void SetTimeOut(std::int32_t seconds) { counter_.SetLimit(seconds); }

    // ---- State
    // True from a successful open until the connection is closed.
    bool Connected() const { return connected_; }
    // True while a request runs, until its OnRequestDone has been delivered.
    bool Busy() const { return step_ != Step::Idle; }
    // The last reply line of the server.
    const std::string& LastResponse() const { return lastResponse_; }
    // What went wrong in the last request: the server's reply or the error's text.
    const std::string& ErrorMessage() const { return errorMessage_; }

    // ---- Events
    TSmtpRequestDone OnRequestDone;
    TSmtpGetData OnGetData;

    // ---- Requests; each throws ESocketError when another request is still running.
    // Connects and greets the server with HELO; ends as smtpConnect.
    void Open();
    // MAIL FROM, RCPT TO for each recipient, DATA with the header lines and the body from
    // OnGetData; ends as smtpMail. Fields holding control characters are refused first.
    void Mail();
    // QUIT and close; ends as smtpQuit (at once when not connected).
    void Quit();

  private:
    enum class Step {
        Idle,
        HostLookup,
        ServiceLookup,
        Connecting,
        Greeting,
        Helo,
        MailFrom,
        RcptTo,
        Data,
        Message,
        Quit,
        QuitAfterError,
        Finishing,
    };

    void Begin(TSmtpRequest rq);
    void HandleMessage(unsigned message, std::intptr_t lParam);
    void HandleSocketEvent(std::intptr_t lParam);
    void Poll();
    // Runs a step; a missing library or function fails the request instead of escaping.
    template <class Work>
    void Guarded(Work work);
    void ResolvePort();
    void Connect();
    void ReadAvailable();
    void TakeLines();
    void OnReply(int code, const std::string& line);
    void SendNextRecipient();
    void SendMessage();
    void SendCommand(const std::string& line);
    void Flush();
    // Ends the request with an error. While the server still listens, QUIT goes first.
    void Fail(int error, std::string message, bool quitFirst);
    void Finish(int error);
    void CloseSocket();
    void CancelLookup();
    int LastError();

    TnkWinsock& winsock_;
    Reactor& reactor_;
    TTimeCounter counter_;
    Step step_ = Step::Idle;
    TSmtpRequest rq_ = smtpConnect;
    int error_ = 0;
    std::string errorMessage_;
    std::string lastResponse_;
    bool connected_ = false;
    int startups_ = 0;
    int pollerId_ = 0;
    HANDLE asyncRequest_ = 0;
    HOSTENT hostEntry_;
    SERVENT serviceEntry_;
    std::uint32_t remoteAddress_ = 0;
    std::uint16_t remotePort_ = 0;
    SOCKET socket_ = INVALID_SOCKET;
    std::size_t recipient_ = 0;
    std::string received_;
    std::string unsent_;
    // Last member: its notices must stop before the rest of the client goes.
    std::unique_ptr<NoticeWindow> window_;
};

}  // namespace netcomp
