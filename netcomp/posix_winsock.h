// The built-in Winsock provider: the Winsock 1.1 functions over POSIX sockets, with
// asynchronous look-ups (getaddrinfo_a) and socket notices delivered through the Reactor.
#pragma once

#include <memory>

#include "netcomp/reactor.h"
#include "netcomp/winsock_library.h"

namespace netcomp {

// The library name the provider is registered under.
inline constexpr const char* kPosixWinsockName = "wsock32.dll";

// A fresh instance of the provider; everything it opens is closed when it is freed.
std::unique_ptr<WinsockLibrary> MakePosixWinsock(Reactor& reactor);

// Registers the provider as "wsock32.dll"; the reactor must outlive every loaded instance.
void RegisterPosixWinsock(WinsockRegistry& registry, Reactor& reactor);

}  // namespace netcomp
