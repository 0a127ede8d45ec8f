// TnkWinsock: the Winsock library as the components see it. It loads a library by name from
// the registry and calls each function by looking it up by name on every call, so a
// missing library or function is reported when it is needed and not before. One instance
// serves the whole program; loading or unloading through one socket affects all.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "netcomp/error_texts.h"
#include "netcomp/socket_errors.h"
#include "netcomp/winsock_library.h"
#include "netcomp/winsock_types.h"

namespace netcomp {

class TnkWinsock {
  public:
    // The library loaded by Load; "wsock32.dll" is the built-in provider over POSIX sockets.
    explicit TnkWinsock(const WinsockRegistry& registry, std::string libraryName = "wsock32.dll");
    ~TnkWinsock();
    TnkWinsock(const TnkWinsock&) = delete;
    TnkWinsock& operator=(const TnkWinsock&) = delete;

    bool IsLoaded() const { return library_ != nullptr; }
    // Throws EWinsockDLLError "Winsock not found" when no library goes by the name.
    void Load();
    // Frees the library; everything it had open goes with it.
    void Unload();
    // The named function; throws EWinsockDLLError "Winsock is not loaded" or
    // "Function <name> not found".
    const std::any& FindProc(const std::string& name) const;

    // ---- The Winsock functions, each looked up by name when called.
    int WSAStartup(std::uint16_t version, WSADATA* data);
    int WSACleanup();
    int WSAGetLastError();
    HANDLE WSAAsyncGetHostByName(HWND window, unsigned message, const std::string& name,
                                 HOSTENT* result);
    HANDLE WSAAsyncGetServByName(HWND window, unsigned message, const std::string& name,
                                 const std::string& protocol, SERVENT* result);
    int WSACancelAsyncRequest(HANDLE request);
    int WSAAsyncSelect(SOCKET s, HWND window, unsigned message, long events);
    bool WSAIsBlocking();
    int WSACancelBlockingCall();
    // Looked up without the loaded test: a missing library also names inet_addr.
    std::uint32_t inet_addr(const std::string& text);
    std::uint16_t(htons)(std::uint16_t value);  // parenthesised: may be a macro
    SOCKET socket(int family, int type, int protocol);
    int connect(SOCKET s, const SOCKADDR_IN& address);
    int send(SOCKET s, const char* data, int length, int flags);
    int recv(SOCKET s, char* buffer, int length, int flags);
    int closesocket(SOCKET s);
    std::optional<HOSTENT> gethostbyname(const std::string& name);
    std::optional<SERVENT> getservbyname(const std::string& name, const std::string& protocol);
    int gethostname(std::string* name);

  private:
    template <class Signature>
    std::function<Signature> Proc(const std::string& name) const {
        return Typed<Signature>(FindProc(name), name);
    }
    template <class Signature>
    static std::function<Signature> Typed(const std::any& proc, const std::string& name) {
        if (const auto* function = std::any_cast<std::function<Signature>>(&proc)) {
            return *function;
        }
        throw NotFound(name);
    }
    static EWinsockDLLError NotFound(const std::string& name);

    const WinsockRegistry& registry_;
    std::string libraryName_;
    std::unique_ptr<WinsockLibrary> library_;
};

// The two halves of a notice's parameter.
inline std::uint16_t HiWord(std::intptr_t lParam) {
    return (lParam >> 16) & 0xFFFF;
}
inline std::uint16_t LoWord(std::intptr_t lParam) {
    return lParam & 0xFFFF;
}

}  // namespace netcomp
