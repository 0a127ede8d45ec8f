// No system socket header here: glibc may define htons as a macro, which would rename the
// wrapper of the same name.
#include "netcomp/winsock_api.h"

namespace netcomp {

// Keeps only a reference to the registry, which must therefore outlive this object. No library is
// loaded until Load is called.
TnkWinsock::TnkWinsock(const WinsockRegistry& registry, std::string libraryName)
    : registry_(registry), libraryName_(std::move(libraryName)) {}

TnkWinsock::~TnkWinsock() = default;

void TnkWinsock::Load() {
    // A repeated Load keeps the current instance; replacing it would drop everything that library
    // has open.
    if (IsLoaded()) return;
    library_ = registry_.Load(libraryName_);
    if (!library_) throw EWinsockDLLError(*ErrorText(kTextWinsockNotFound));
}

// Afterwards the wrappers throw EWinsockDLLError until Load is called again, which creates a new
// instance.
void TnkWinsock::Unload() {
    library_.reset();
}

EWinsockDLLError TnkWinsock::NotFound(const std::string& name) {
    std::string text = *ErrorText(kTextFunctionNotFound);
    // The text has to contain "%s": without it find gives npos, and replace throws
    // std::out_of_range instead of the intended error.
    text.replace(text.find("%s"), 2, name);
    return EWinsockDLLError(text);
}

// The reference points into the library's own map and dies with Unload. Proc copies the function
// out of it before the call is made.
const std::any& TnkWinsock::FindProc(const std::string& name) const {
    if (!library_) throw EWinsockDLLError(*ErrorText(kTextNotLoaded));
    const std::any* proc = library_->Find(name);
    if (!proc) throw NotFound(name);
    return *proc;
}

int TnkWinsock::WSAStartup(std::uint16_t version, WSADATA* data) {
    // The signature given to Proc must match the exported one exactly, because any_cast converts
    // nothing. With int in place of std::uint16_t the function would be reported as not found
    // although the name exists.
    return Proc<int(std::uint16_t, WSADATA*)>("WSAStartup")(version, data);
}

int TnkWinsock::WSACleanup() {
    return Proc<int()>("WSACleanup")();
}

int TnkWinsock::WSAGetLastError() {
    // This goes through the same look-up, so asking for an error number can itself throw
    // EWinsockDLLError when the library is not loaded.
    return Proc<int()>("WSAGetLastError")();
}

// The look-up goes on after this call returns, so the caller must keep result alive until the
// notice arrives or the request is cancelled.
HANDLE TnkWinsock::WSAAsyncGetHostByName(HWND window, unsigned message, const std::string& name,
                                         HOSTENT* result) {
    return Proc<HANDLE(HWND, unsigned, const std::string&, HOSTENT*)>("WSAAsyncGetHostByName")(
        window, message, name, result);
}

HANDLE TnkWinsock::WSAAsyncGetServByName(HWND window, unsigned message, const std::string& name,
                                         const std::string& protocol, SERVENT* result) {
    return Proc<HANDLE(HWND, unsigned, const std::string&, const std::string&, SERVENT*)>(
        "WSAAsyncGetServByName")(window, message, name, protocol, result);
}

int TnkWinsock::WSACancelAsyncRequest(HANDLE request) {
    return Proc<int(HANDLE)>("WSACancelAsyncRequest")(request);
}

int TnkWinsock::WSAAsyncSelect(SOCKET s, HWND window, unsigned message, long events) {
    return Proc<int(SOCKET, HWND, unsigned, long)>("WSAAsyncSelect")(s, window, message, events);
}

bool TnkWinsock::WSAIsBlocking() {
    return Proc<bool()>("WSAIsBlocking")();
}

int TnkWinsock::WSACancelBlockingCall() {
    return Proc<int()>("WSACancelBlockingCall")();
}

std::uint32_t TnkWinsock::inet_addr(const std::string& text) {
    const std::string name = "inet_addr";
    // FindProc would throw "Winsock is not loaded" here. Testing library_ directly makes a missing
    // library, a missing entry and a wrong signature all end in the same NotFound error.
    const std::any* proc = library_ ? library_->Find(name) : nullptr;
    if (!proc) throw NotFound(name);
    return Typed<std::uint32_t(const std::string&)>(*proc, name)(text);
}

// A function-like macro expands only when an opening parenthesis directly follows its name; the
// closing one here prevents that.
std::uint16_t(TnkWinsock::htons)(std::uint16_t value) {
    return Proc<std::uint16_t(std::uint16_t)>("htons")(value);
}

SOCKET TnkWinsock::socket(int family, int type, int protocol) {
    return Proc<SOCKET(int, int, int)>("socket")(family, type, protocol);
}

int TnkWinsock::connect(SOCKET s, const SOCKADDR_IN& address) {
    return Proc<int(SOCKET, const SOCKADDR_IN&)>("connect")(s, address);
}

int TnkWinsock::send(SOCKET s, const char* data, int length, int flags) {
    return Proc<int(SOCKET, const char*, int, int)>("send")(s, data, length, flags);
}

int TnkWinsock::recv(SOCKET s, char* buffer, int length, int flags) {
    return Proc<int(SOCKET, char*, int, int)>("recv")(s, buffer, length, flags);
}

int TnkWinsock::closesocket(SOCKET s) {
    return Proc<int(SOCKET)>("closesocket")(s);
}

// The entry comes back by value, so a later look-up cannot overwrite it as it can the static
// buffer of the C function.
std::optional<HOSTENT> TnkWinsock::gethostbyname(const std::string& name) {
    return Proc<std::optional<HOSTENT>(const std::string&)>("gethostbyname")(name);
}

std::optional<SERVENT> TnkWinsock::getservbyname(const std::string& name,
                                                 const std::string& protocol) {
    return Proc<std::optional<SERVENT>(const std::string&, const std::string&)>("getservbyname")(
        name, protocol);
}

int TnkWinsock::gethostname(std::string* name) {
    return Proc<int(std::string*)>("gethostname")(name);
}

}  // namespace netcomp
