/*
 * Puts a dial-up connection in place for sockets, through a remote-access library whose functions
 * are looked up by name at each use. Connect first looks for a standing connection, otherwise
 * dials and pumps events until the outcome is settled. The library reports progress to Notify,
 * which only posts a message to the component's window; HandleDialEvent receives it during the
 * pump and sets connected_ and lastError_, which the wait loop watches. dialedByUs_ and
 * connHandle_ record what HangUp may end. lastError_ is shared with the list and connection
 * queries, so a later query overwrites it.
 */
#include "netcomp/nk_ras.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "netcomp/nk_socket.h"

namespace netcomp {
namespace {

// The message that carries dial progress to the component's window.
constexpr unsigned kDialEventMessage = 0xC0DE;
// Growing buffers is retried this often before the library's answer is taken as final.
constexpr int kBufferRetries = 4;

// Fills a fixed field of a library record: text longer than N - 1 bytes is cut, and the terminator
// is written in every case.
template <std::size_t N>
void CopyText(char (&target)[N], const std::string& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// Reads no further than the field's N bytes, even when the library filled it without a terminator.
template <std::size_t N>
std::string Text(const char (&source)[N]) {
    return std::string(source, strnlen(source, N));
}

}  // namespace

TnkRas::TnkRas(WaitEnv env, Prompts& prompts, std::string libraryName)
    : env_(std::move(env)),
      prompts_(prompts),
      counter_(env_.clock),
      window_(env_.reactor,
              [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
                  if (message == kDialEventMessage) {
                      HandleDialEvent(static_cast<std::uint32_t>(wParam),
                                      static_cast<std::uint32_t>(lParam));
                  }
              }),
      notice_{&env_.reactor, window_.Id(), kDialEventMessage} {
    if (!env_.pump) throw std::invalid_argument("TnkRas needs a pump hook");
    counter_.SetLimit(120);
    library_ = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    // HasEntries looks only at the list read last, and both SetService and HangUp depend on it, so
    // it has to be filled before either is used.
    ServiceList();
}

TnkRas::~TnkRas() {
    // RasFreed only clears the socket's pointer. If it called Unlink, linked_ would change under
    // this loop.
    for (TnkSocket* socket : linked_) socket->RasFreed(this);
    // A dial still under way would go on reporting to this component; stop it.
    if (dialedByUs_ && connHandle_ && !connected_) HangUp();
    // Comes after HangUp, which still looks up its function in the library.
    if (library_) dlclose(library_);
}

// Gives null when the library is not loaded or lacks the name, so a caller has to test the result
// before calling it.
template <class Function>
Function TnkRas::Find(const char* name) const {
    if (!library_) return nullptr;
    return reinterpret_cast<Function>(dlsym(library_, name));
}

void TnkRas::Link(TnkSocket* socket) {
    if (std::find(linked_.begin(), linked_.end(), socket) == linked_.end()) {
        linked_.push_back(socket);
    }
}

void TnkRas::Unlink(TnkSocket* socket) {
    linked_.erase(std::remove(linked_.begin(), linked_.end(), socket), linked_.end());
}

const std::vector<std::string>& TnkRas::ServiceList() {
    serviceList_.clear();
    const auto enumEntries = Find<RasEnumEntriesFn>("RasEnumEntriesA");
    if (!enumEntries) return serviceList_;
    std::vector<RasEntryNameRecord> entries(25);
    std::uint32_t count = 0;
    for (int attempt = 0; attempt < kBufferRetries; ++attempt) {
        // The library reads the record size from the first entry to know the layout, so it is set
        // again before each try.
        entries[0].size = sizeof(RasEntryNameRecord);
        std::uint32_t bytes = static_cast<std::uint32_t>(entries.size() * sizeof entries[0]);
        count = 0;
        lastError_ = static_cast<std::int32_t>(
            enumEntries(nullptr, nullptr, entries.data(), &bytes, &count));
        if (lastError_ != kRasErrorBufferTooSmall) break;
        // On this error the library has put the size it needs into bytes. The extra record makes
        // up for the division rounding down and leaves room for an entry added meanwhile.
        entries.resize(bytes / sizeof entries[0] + 1);
    }
    // After any failure, including a buffer still too small on the last try, the list stays empty
    // and HasEntries is false.
    if (lastError_ != 0) return serviceList_;
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(entries.size()));
    for (std::uint32_t i = 0; i < count; ++i) serviceList_.push_back(Text(entries[i].entryName));
    return serviceList_;
}

void TnkRas::SetService(const std::string& name) {
    if (name.empty()) {
        service_.clear();
        return;
    }
    if (!HasEntries()) {
        prompts_.Error("TnkRas component was unable to detect\rRAS on your system.");
        return;
    }
    if (connected_) {
        prompts_.Error("This property can be set only before\restablishing the connection");
        return;
    }
    // Reads the phone book again, so an entry added since the constructor ran is accepted.
    const auto& list = ServiceList();
    const bool known = std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        return strcasecmp(entry.c_str(), name.c_str()) == 0;
    });
    if (!known) {
        prompts_.Error("Invalid service name");
        service_.clear();
        return;
    }
    service_ = name;
}

// Calls the looked-up function without testing it: FindConnection checks that it exists first. A
// failing query throws instead of returning a partial list.
std::vector<RasConnRecord> TnkRas::EnumConnections() {
    const auto enumConnections = Find<RasEnumConnectionsFn>("RasEnumConnectionsA");
    std::vector<RasConnRecord> connections(10);
    std::uint32_t count = 0;
    for (int attempt = 0; attempt < kBufferRetries; ++attempt) {
        connections[0].size = sizeof(RasConnRecord);
        std::uint32_t bytes =
            static_cast<std::uint32_t>(connections.size() * sizeof connections[0]);
        count = 0;
        lastError_ = static_cast<std::int32_t>(enumConnections(connections.data(), &bytes, &count));
        if (lastError_ != kRasErrorBufferTooSmall) break;
        connections.resize(bytes / sizeof connections[0] + 1);
    }
    if (lastError_ != 0) throw MakeError(lastError_);
    // Drops the unused tail, as the buffer starts with 10 records whatever the number of
    // connections.
    connections.resize(std::min<std::size_t>(count, connections.size()));
    return connections;
}

bool TnkRas::FindConnection() {
    if (!Find<RasEnumConnectionsFn>("RasEnumConnectionsA")) return false;
    const auto connections = EnumConnections();
    for (const RasConnRecord& connection : connections) {
        if (Text(connection.entryName) == service_ && connection.handle != connHandle_) {
            connHandle_ = connection.handle;
            return true;
        }
    }
    // With ForceService only a connection of the named entry will do. Without it, the first
    // connection that has an IP address is taken, whichever entry it belongs to.
    if (forceService_) return false;
    const auto projection = Find<RasGetProjectionInfoFn>("RasGetProjectionInfoA");
    if (!projection) return false;
    for (const RasConnRecord& connection : connections) {
        RasPppIpRecord ip{};
        ip.size = sizeof ip;
        std::uint32_t size = sizeof ip;
        lastError_ = static_cast<std::int32_t>(
            projection(connection.handle, kRasProjectionPppIp, &ip, &size));
        if (lastError_ != 0) throw MakeError(lastError_);
        if (!Text(ip.ipAddress).empty()) {
            connHandle_ = connection.handle;
            return true;
        }
    }
    return false;
}

void TnkRas::Connect() {
    // With no service named there is nothing to dial, and the component counts as connected.
    // dialedByUs_ stays false here, which keeps HangUp from ending a connection that somebody else
    // made.
    if (service_.empty() || FindConnection()) {
        connected_ = true;
        dialedByUs_ = false;
        return;
    }
    const auto getParams = Find<RasGetEntryDialParamsFn>("RasGetEntryDialParamsA");
    const auto setParams = Find<RasSetEntryDialParamsFn>("RasSetEntryDialParamsA");
    const auto dial = Find<RasDialFn>("RasDialA");
    // Without the dial functions this returns quietly and connected_ is left as it was, so the
    // caller goes on with whatever network there is.
    if (!getParams || !setParams || !dial) return;

    dialedByUs_ = true;
    connHandle_.reset();
    connected_ = false;
    canceled_ = false;
    counter_.SetExpired(false);
    lastError_ = 0;

    RasDialParamsRecord params{};
    params.size = sizeof params;
    CopyText(params.entryName, service_);
    std::int32_t passwordSaved = 0;
    lastError_ = static_cast<std::int32_t>(getParams(nullptr, &params, &passwordSaved));
    if (lastError_ != 0) throw MakeError(lastError_);
    // A password saved with the entry takes precedence; ours is filled in only when there is none.
    // The dial call below reads it from this same record.
    if (!passwordSaved) {
        CopyText(params.password, password_);
        lastError_ =
            static_cast<std::int32_t>(setParams(nullptr, &params, removePassword_ ? 1 : 0));
        if (lastError_ != 0) throw MakeError(lastError_);
    }
    RasConnHandle handle = 0;
    // The library keeps the pointer to notice_ and uses it after this call returns, so it has to
    // be a member and not a local.
    lastError_ = static_cast<std::int32_t>(
        dial(nullptr, nullptr, &params, &TnkRas::Notify, &notice_, &handle));
    // The password has no business staying in memory longer than the call.
    std::memset(params.password, 0, sizeof params.password);
    // A failed dial can still hand back a handle. It is stored before the error test so that
    // HangUp can release it.
    if (handle != 0) connHandle_ = handle;
    if (lastError_ != 0) {
        // HangUp runs OnDisconnected, and a handler that reads ServiceList would overwrite
        // lastError_, so the code is saved first.
        const std::int32_t error = lastError_;
        HangUp();
        throw MakeError(error);
    }

    counter_.Start();
    // Nothing in this loop changes the flags directly: the pump delivers dial events and lets a
    // handler call Cancel, and Poll makes the counter expire.
    while (!connected_ && lastError_ == 0 && !canceled_ && !counter_.Expired()) {
        env_.pump();
        counter_.Poll();
    }
    counter_.Stop();
    if (lastError_ != 0) {
        const std::int32_t error = lastError_;
        HangUp();
        throw MakeError(error);
    }
    // No HangUp is needed here, since Cancel has already done it before setting the flag.
    if (canceled_) throw ECanceledError();
    if (counter_.Expired()) {
        HangUp();
        throw ETimedOutError();
    }
    // MinimizeAtConnect: no dial window exists here to be minimised.
}

void TnkRas::Cancel() {
    HangUp();
    canceled_ = true;
}

// Ends the connection only if this component dialled it; one that was found is merely forgotten.
// OnDisconnected runs while connected_ and connHandle_ still hold their old values.
void TnkRas::HangUp() {
    const auto hangUp = Find<RasHangUpFn>("RasHangUpA");
    if (!hangUp) return;
    if (HasEntries() && dialedByUs_ && connHandle_) {
        hangUp(*connHandle_);
        if (OnDisconnected) OnDisconnected(*this);
    }
    connected_ = false;
    connHandle_.reset();
}

// Static, because the library calls it with a bare context pointer. It touches no component state;
// that is left to HandleDialEvent when the message is delivered.
void TnkRas::Notify(void* context, std::uint32_t state, std::uint32_t error) {
    const auto* notice = static_cast<const DialNotice*>(context);
    notice->reactor->PostMessage(notice->window, notice->message, state, error);
}

void TnkRas::HandleDialEvent(std::uint32_t state, std::uint32_t error) {
    if (OnStatusChange) OnStatusChange(*this, StatusText(state & 0xFFFF));
    // Once set, the flag survives later states; HangUp or a new dial in Connect clears it.
    if (!connected_) connected_ = state == kRasConnected;
    if (error == 0) return;
    lastError_ = static_cast<std::int32_t>(error);
    // After the wait there is nobody to raise to: show it as a failing handler would be.
    if (connected_) prompts_.Error(MakeError(lastError_).what());
}

// Prefers the library's own string for the state, found by its id, and falls back to the English
// text when LoadStringA is missing or returns nothing.
std::string TnkRas::StatusText(std::uint32_t state) const {
    int id = 0;
    const char* fallback = "";
    switch (state) {
        case kRasOpenPort:
            id = 120;
            fallback = "Initializing...";
            break;
        case kRasConnectDevice:
        case kRasDeviceConnected:
        case kRasAllDevicesConnected:
            id = 122;
            fallback = "Dialing...";
            break;
        case kRasAuthenticate:
        case kRasStartAuthentication:
            id = 124;
            fallback = "Verifying user name and password";
            break;
        case kRasAuthenticated:
            id = 131;
            fallback = "User name and password verified";
            break;
        case kRasLogonNetwork:
            id = 128;
            fallback = "Logging on to Network";
            break;
        case kRasConnected:
            id = 129;
            fallback = "Successfully connected";
            break;
        default:
            break;
    }
    if (id != 0) {
        if (const auto loadString = Find<LoadStringFn>("LoadStringA")) {
            char buffer[256] = {};
            const int length = loadString(static_cast<std::uint32_t>(id), buffer, 256);
            if (length > 0) return std::string(buffer, strnlen(buffer, 255));
        }
    }
    return fallback;
}

// Builds the exception without throwing it, so HandleDialEvent can use just its text. The text is
// empty when the library cannot be asked, and names the number when it does not know the code.
ERASError TnkRas::MakeError(std::int32_t code) const {
    const auto errorString = Find<RasGetErrorStringFn>("RasGetErrorStringA");
    if (!errorString) return ERASError(code, "");
    char buffer[257] = {};
    if (errorString(static_cast<std::uint32_t>(code), buffer, 256) != 0) {
        return ERASError(code, "RAS error no " + std::to_string(code));
    }
    return ERASError(code, std::string(buffer, strnlen(buffer, 256)));
}

}  // namespace netcomp
