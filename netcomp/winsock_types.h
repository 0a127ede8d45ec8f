// The types, constants and error numbers of our Winsock 1.1 layer. The numbers are the
// Winsock ones, because the error texts and the components' logic are written in them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace netcomp {

// A socket of the layer; on this system the descriptor itself.
using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// The receiver of asynchronous notices: the id of a NoticeWindow (0 = none).
using HWND = std::uint32_t;
// Handle of a pending asynchronous look-up; 0 when a request could not be started.
using HANDLE = std::uint32_t;

constexpr std::uint32_t WS_INADDR_NONE = 0xFFFFFFFF;
constexpr int AF_INET_WS = 2;
constexpr int SOCK_STREAM_WS = 1;

// Events of WSAAsyncSelect (low 16 bits of a socket notice).
constexpr int FD_READ = 0x01;
constexpr int FD_WRITE = 0x02;
constexpr int FD_CONNECT = 0x10;
constexpr int FD_CLOSE = 0x20;

// Winsock error numbers used by the layer and the components.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETOOMANYREFS = 10059;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAELOOP = 10062;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAENOTEMPTY = 10066;
constexpr int WSAEPROCLIM = 10067;
constexpr int WSAEUSERS = 10068;
constexpr int WSAEDQUOT = 10069;
constexpr int WSAESTALE = 10070;
constexpr int WSAEREMOTE = 10071;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAEDISCON = 10094;
// A system call failed for a reason that has no Winsock number of its own.
constexpr int WSASYSCALLFAILURE = 10107;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// What WSAStartup fills in; nothing reads it beyond the versions.
struct WSADATA {
    std::uint16_t wVersion = 0;
    std::uint16_t wHighVersion = 0;
    std::string szDescription;
};

// An IPv4 socket address: port and address both in network byte order.
struct SOCKADDR_IN {
    int sin_family = AF_INET_WS;
    std::uint16_t sin_port = 0;
    std::uint32_t sin_addr = 0;
};

// The result of a host look-up: the IPv4 addresses found, each as its four bytes in
// network order.
struct HOSTENT {
    std::string h_name;
    std::vector<std::array<std::uint8_t, 4>> h_addr_list;
};

// The result of a service look-up; the port in network byte order.
struct SERVENT {
    std::string s_name;
    std::uint16_t s_port = 0;
};

// The two halves of a notice's parameter: the error (high) and the event (low).
constexpr std::uint16_t WSAGETSELECTERROR(std::uint32_t lParam) {
    return lParam >> 16;
}
constexpr std::uint16_t WSAGETSELECTEVENT(std::uint32_t lParam) {
    return lParam & 0xFFFF;
}
constexpr std::uint32_t WSAMAKESELECTREPLY(std::uint16_t event, std::uint16_t error) {
    return (std::uint32_t{error} << 16) | event;
}

}  // namespace netcomp
