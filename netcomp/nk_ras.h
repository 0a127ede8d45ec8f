// TnkRas: makes sure a dial-up connection is up before a socket connects. It uses a
// connection that is already there, otherwise dials a phone-book entry and waits until the
// connection stands; it hangs up only a connection it dialled itself. The remote-access
// library is loaded by name at run time; without one the component does nothing (none ships
// with this system, so that is the usual case).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "netcomp/prompts.h"
#include "netcomp/ras_abi.h"
#include "netcomp/ras_error.h"
#include "netcomp/reactor.h"
#include "netcomp/socket_errors.h"
#include "netcomp/time_counter.h"
#include "netcomp/wait_env.h"

namespace netcomp {

class TnkSocket;

inline constexpr const char* kRasLibraryName = "rasapi32.dll";

class TnkRas {
  public:
    using TRASNotifyEvent = std::function<void(TnkRas& sender, const std::string& status)>;
    using TNotifyEvent = std::function<void(TnkRas& sender)>;

    // libraryName is handed to dlopen as it is (a bare name is searched in the system's
    // library folders). The entry list is read once here.
    TnkRas(WaitEnv env, Prompts& prompts, std::string libraryName = kRasLibraryName);
    // Does not hang up a connection that stands; one still being dialled is dropped.
    ~TnkRas();
    TnkRas(const TnkRas&) = delete;
    TnkRas& operator=(const TnkRas&) = delete;

    // ---- Properties
    const std::string& Service() const { return service_; }
    // Refused with an error box when there is no phone book, while connected, or when the
    // name is no entry (compared without letter case; then Service is emptied).
    void SetService(const std::string& name);
    bool ForceService() const { return forceService_; }
    void SetForceService(bool force) { forceService_ = force; }
    bool MinimizeAtConnect() const { return minimizeAtConnect_; }
    void SetMinimizeAtConnect(bool minimize) { minimizeAtConnect_ = minimize; }
    const std::string& Password() const { return password_; }
    void SetPassword(std::string password) { password_ = std::move(password); }
    bool RemovePassword() const { return removePassword_; }
    void SetRemovePassword(bool remove) { removePassword_ = remove; }
    std::int32_t TimeOut() const { return counter_.Limit(); }
    void SetTimeOut(std::int32_t seconds) { counter_.SetLimit(seconds); }
    // The phone-book entries, read again on every call.
    const std::vector<std::string>& ServiceList();
    bool LibraryLoaded() const { return library_ != nullptr; }
    bool Connected() const { return connected_; }
    bool DialedByUs() const { return dialedByUs_; }
    std::int32_t LastError() const { return lastError_; }

    TRASNotifyEvent OnStatusChange;
    TNotifyEvent OnDisconnected;

    // Returns once a connection is up (or nothing is to be dialled); raises ERASError,
    // ETimedOutError or ECanceledError.
    void Connect();
    // Hangs up a connection the component dialled and ends a running wait.
    void Cancel();

    // The status line for a connection state; empty for a state that has none.
    std::string StatusText(std::uint32_t state) const;

    // Sockets that link this component are told when it is freed.
    void Link(TnkSocket* socket);
    void Unlink(TnkSocket* socket);

  protected:
    void HangUp();

  private:
    struct DialNotice {
        Reactor* reactor;
        HWND window;
        unsigned message;
    };
    static void Notify(void* context, std::uint32_t state, std::uint32_t error);

    template <class Function>
    Function Find(const char* name) const;
    bool HasEntries() const { return !serviceList_.empty(); }
    bool FindConnection();
    std::vector<RasConnRecord> EnumConnections();
    void HandleDialEvent(std::uint32_t state, std::uint32_t error);
    ERASError MakeError(std::int32_t code) const;

    WaitEnv env_;
    Prompts& prompts_;
    std::vector<std::string> serviceList_;
    std::string service_;
    std::optional<RasConnHandle> connHandle_;
    bool minimizeAtConnect_ = false;
    bool dialedByUs_ = false;
    std::string password_;
    bool removePassword_ = true;
    void* library_ = nullptr;
    bool forceService_ = true;
    std::int32_t lastError_ = 0;
    TTimeCounter counter_;
    bool canceled_ = false;
    bool connected_ = false;
    std::vector<TnkSocket*> linked_;
    NoticeWindow window_;
    DialNotice notice_;
};

}  // namespace netcomp
