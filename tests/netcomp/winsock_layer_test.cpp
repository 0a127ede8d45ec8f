// The Winsock layer: loading by name, functions found by name on every call, the error
// texts and the translation of system errors.
#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

#include "net_test_support.h"
#include "netcomp/errno_codes.h"
#include "netcomp/error_texts.h"
#include "netcomp/nk_socket.h"
#include "netcomp/winsock_api.h"

namespace netcomp::test {
namespace {

// A library that offers only WSAStartup and WSAGetLastError.
class TinyLibrary : public WinsockLibrary {
  public:
    TinyLibrary() {
        Export<int(std::uint16_t, WSADATA*)>("WSAStartup",
                                             [](std::uint16_t, WSADATA*) { return 0; });
        // Offered with another signature than the caller expects: not the function asked for.
        Export<long()>("WSAGetLastError", [] { return 0L; });
    }
};

// Turns a failed call into its text, so that one comparison checks both that it threw and why.
// Only EWinsockDLLError is caught; another exception passes through and fails the test. "no error"
// stands for a call that returned, and it differs from each text the tests expect.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EWinsockDLLError& e) {
        return e.what();
    }
    return "no error";
}

TEST(WinsockLayerTest, MissingLibraryAndFunctionsAreReportedWhenCalled) {
    WinsockRegistry registry;
    registry.Register("tiny.dll", [] { return std::make_unique<TinyLibrary>(); });

    // Naming a library that is not registered is no error yet; Load is the first to report it.
    TnkWinsock absent(registry, "wsock32.dll");
    EXPECT_EQ(MessageOf([&] { absent.Load(); }), "Winsock not found");
    EXPECT_FALSE(absent.IsLoaded());
    EXPECT_EQ(MessageOf([&] { absent.WSAStartup(0x0101, nullptr); }), "Winsock is not loaded");
    // inet_addr asks without the loaded test, so it names itself.
    EXPECT_EQ(MessageOf([&] { absent.inet_addr("127.0.0.1"); }), "Function inet_addr not found");

    TnkWinsock tiny(registry, "TINY.DLL");  // library names ignore letter case
    // Loading succeeds although most functions are missing, because each one is looked for only
    // when it is called.
    tiny.Load();
    EXPECT_EQ(tiny.WSAStartup(0x0101, nullptr), 0);
    EXPECT_EQ(MessageOf([&] { tiny.socket(AF_INET_WS, SOCK_STREAM_WS, 0); }),
              "Function socket not found");
    EXPECT_EQ(MessageOf([&] { tiny.WSAGetLastError(); }), "Function WSAGetLastError not found");
    tiny.Unload();
    // The same call worked before Unload, so the message has to speak of the library and not of a
    // missing function.
    EXPECT_EQ(MessageOf([&] { tiny.WSAStartup(0x0101, nullptr); }), "Winsock is not loaded");
}

TEST(WinsockLayerTest, BuiltInProviderServesTheWinsockFunctions) {
    NetWiring net;
    net.winsock.Load();
    EXPECT_EQ(net.winsock.inet_addr("127.0.0.1"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(net.winsock.inet_addr("not an address"), WS_INADDR_NONE);
    // The parentheses keep a system macro of the same name from being expanded in place of the
    // member function. The expected value is that of a little-endian machine, where the two bytes
    // change places.
    EXPECT_EQ((net.winsock.htons)(0x1234), 0x3412);
    // Nothing works before start-up, and the failure carries its number.
    EXPECT_EQ(net.winsock.socket(AF_INET_WS, SOCK_STREAM_WS, 0), INVALID_SOCKET);
    EXPECT_EQ(net.winsock.WSAGetLastError(), WSANOTINITIALISED);
    WSADATA data;
    ASSERT_EQ(net.winsock.WSAStartup(0x0101, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_NE(net.winsock.WSAStartup(0x0001, &data), 0);  // 1.0 is too old
    // A socket this library did not open is not closed through it.
    EXPECT_EQ(net.winsock.closesocket(0), SOCKET_ERROR);
    // Descriptor 0 is usually the process's standard input. A layer that simply passed the number
    // on to the system would have closed it and reported success.
    EXPECT_EQ(net.winsock.WSAGetLastError(), WSAENOTSOCK);
    const auto host = net.winsock.gethostbyname("localhost");
    ASSERT_TRUE(host);
    ASSERT_FALSE(host->h_addr_list.empty());
    // The first byte of the address in network order; 127 marks the loopback range.
    EXPECT_EQ(host->h_addr_list[0][0], 127);
    std::string name;
    EXPECT_EQ(net.winsock.gethostname(&name), 0);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(net.winsock.WSACleanup(), 0);
}

TEST(WinsockLayerTest, SendingToAResetConnectionIsAnErrorNotASignal) {
    NetWiring net;
    net.winsock.Load();
    ASSERT_EQ(net.winsock.WSAStartup(0x0101, nullptr), 0);
    // This end is made with the system's own calls, so the client's socket is the only one that
    // goes through the layer.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof address;
    // The port was left at 0 for the system to pick a free one, and this call tells which. It
    // comes in network order, so it is copied below without conversion.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    const SOCKET s = net.winsock.socket(AF_INET_WS, SOCK_STREAM_WS, 0);
    SOCKADDR_IN target;
    target.sin_port = address.sin_port;
    target.sin_addr = address.sin_addr.s_addr;
    ASSERT_EQ(net.winsock.connect(s, target), 0);  // blocking: no notices asked for
    // The system completes the handshake for a listening socket by itself. That is why the
    // blocking connect above can return before accept is called on this same thread.
    const int accepted = accept(listener, nullptr, nullptr);
    // With a zero linger, close drops the connection with a reset instead of ending it in order.
    linger abort{1, 0};
    setsockopt(accepted, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(accepted);
    close(listener);
    // Gives the reset time to reach the client's socket, so that already the first send fails.
    std::this_thread::sleep_for(50ms);

    for (int i = 0; i < 2; ++i) {  // the second send is the one that would raise SIGPIPE
        EXPECT_EQ(net.winsock.send(s, "x", 1, 0), SOCKET_ERROR);
        // The system reports ECONNRESET once and EPIPE on later sends. Both translate to the same
        // Winsock number, so the two rounds expect one code.
        EXPECT_EQ(net.winsock.WSAGetLastError(), WSAECONNRESET);
    }
    EXPECT_EQ(net.winsock.closesocket(s), 0);
}

TEST(WinsockLayerTest, ErrorTexts) {
    EXPECT_EQ(ErrorText(10054), "[10054] Connection reset by peer");
    // The text need not carry the number asked for: 10000 shows [0], and 57013 shows none at all.
    EXPECT_EQ(ErrorText(10000), "[0] No Error");
    EXPECT_EQ(ErrorText(11004), "[11004] Valid name, no data record of requested type");
    EXPECT_EQ(ErrorText(57013), "Invalid query format.  @ symbol not present");
    // A number without a text gives nullopt. ErrorTextOrNumber covers that case with a plain
    // "Error #" and the number, so it returns something to show either way.
    EXPECT_EQ(ErrorText(10001), std::nullopt);
    EXPECT_EQ(ErrorTextOrNumber(10107), "Error #10107");
    EXPECT_EQ(ErrorTextOrNumber(10061), "[10061] Connection refused");
}

TEST(WinsockLayerTest, SystemErrorsBecomeWinsockNumbers) {
    // EPIPE shares the number of ECONNRESET. EIO and 0 come out as WSASYSCALLFAILURE, so a failure
    // whose errno was lost still does not read as success.
    const std::vector<std::pair<int, int>> cases = {
        {ECONNREFUSED, WSAECONNREFUSED}, {ECONNRESET, WSAECONNRESET}, {EPIPE, WSAECONNRESET},
        {EWOULDBLOCK, WSAEWOULDBLOCK},   {ETIMEDOUT, WSAETIMEDOUT},   {ENETUNREACH, WSAENETUNREACH},
        {EHOSTUNREACH, WSAEHOSTUNREACH}, {EMFILE, WSAEMFILE},         {EIO, WSASYSCALLFAILURE},
        {0, WSASYSCALLFAILURE},
    };
    for (const auto& [error, code] : cases) {
        EXPECT_EQ(WinsockCodeFromErrno(error), code) << error;
    }
    EXPECT_EQ(WinsockCodeFromLookup(EAI_NONAME, 0), WSAHOST_NOT_FOUND);
    EXPECT_EQ(WinsockCodeFromLookup(EAI_AGAIN, 0), WSATRY_AGAIN);
    // EAI_SYSTEM says that the reason is in errno, so here the second argument decides: ENOMEM
    // becomes WSAENOBUFS.
    EXPECT_EQ(WinsockCodeFromLookup(EAI_SYSTEM, ENOMEM), WSAENOBUFS);
    // Even without an errno the result must not be 0, or a failed look-up would pass for a good
    // one.
    EXPECT_NE(WinsockCodeFromLookup(EAI_SYSTEM, 0), 0);
    EXPECT_EQ(WinsockCodeFromLookup(EAI_FAIL, 0), WSANO_RECOVERY);
}

TEST(WinsockLayerTest, OneSocketLoadsAndUnloadsForAll) {
    NetWiring net;
    TnkSocket first(net.winsock, net.RealTime());
    first.SetWinsockLoaded(true);
    TnkSocket second(net.winsock, net.RealTime());
    // Making the second socket has unloaded the library the first had loaded. The loaded state
    // belongs to the shared layer and not to a socket, so loading has to come after the last
    // socket is made.
    EXPECT_FALSE(first.WinsockLoaded());
    second.SetWinsockLoaded(true);
    EXPECT_TRUE(first.WinsockLoaded());
    first.SetWinsockLoaded(false);
    EXPECT_FALSE(second.WinsockLoaded());
}

}  // namespace
}  // namespace netcomp::test
