// The whois client against servers on 127.0.0.1: the exchange on the wire, the events a
// program shows, and every way a query ends badly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net_test_support.h"
#include "netcomp/nk_whois.h"

namespace netcomp::test {
namespace {

// Takes a copy of the reply kept so far. It is also used after Execute has thrown, which is how
// the time-out and reset tests see what had arrived by then.
std::string ReplyText(const TnkWhoIs& whois) {
    return std::string(whois.ReplyStream().Data());
}

// Records the events of a query as one line each.
struct EventLog {
    std::vector<std::string> lines;

    // Assigns the handlers, so a test that wants its own handler for one event sets it after this
    // call; that event then no longer adds its line to the log.
    void Attach(TnkWhoIs& whois) {
        whois.OnOpen = [this](TnkSocket&) { lines.push_back("open"); };
        whois.OnSendingQuery = [this](TnkSocket&) { lines.push_back("sending"); };
        whois.OnProgress = [this](TnkSocket&, std::int32_t perc, std::int32_t total) {
            lines.push_back("progress " + std::to_string(perc) + " " + std::to_string(total));
        };
        whois.OnClosing = [this](TnkSocket&) { lines.push_back("closing"); };
        whois.OnClosed = [this](TnkSocket&) { lines.push_back("closed"); };
        // The message comes by reference and is left as it is, so the text recorded here is also
        // the text the exception carries.
        whois.OnError = [this](TnkSocket&, std::string& msg) { lines.push_back("error " + msg); };
    }
};

class WhoisTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so no test sees the library state of
    // another. As a fixture member it outlives the clients made in the test bodies, which use its
    // Winsock layer and clock.
    NetWiring net;
};

TEST_F(WhoisTest, QueryIsOneLineAndTheWholeAnswerIsKept) {
    const std::string answer = std::string(20000, 'x') + "\r\nDomain: example.com\r\n";
    LoopbackServer server([&](int c) { LoopbackServer::SendAll(c, answer); });
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    whois.SetQuery("example.com");
    EventLog log;
    log.Attach(whois);

    whois.Execute();

    EXPECT_EQ(server.Request(), "example.com\r\n");
    EXPECT_EQ(ReplyText(whois), answer);
    // The stream is left at its start, so a caller can read the answer from the first byte without
    // seeking.
    EXPECT_EQ(whois.ReplyStream().Position(), 0u);
    EXPECT_EQ(whois.SocketHandle(), INVALID_SOCKET);
    // Seven is the least a good query gives: open, sending, the opening progress, one progress
    // with data and the three closing lines. It is an assert because the indexes below would run
    // off a shorter log.
    ASSERT_GE(log.lines.size(), 7u);
    EXPECT_EQ(log.lines[0], "open");
    EXPECT_EQ(log.lines[1], "sending");
    EXPECT_EQ(log.lines[2], "progress 0 0");
    // The last progress line, just ahead of the three closing ones, carries the full byte count:
    // 20000 + 23 = 20023 here.
    EXPECT_EQ(log.lines[log.lines.size() - 4], "progress -1 " + std::to_string(answer.size()));
    const std::vector<std::string> tail(log.lines.end() - 3, log.lines.end());
    // After a normal end OnClosed fires both before and after OnClosing, so a handler for it has
    // to bear a second call. After a refused or reset connection it comes once.
    EXPECT_EQ(tail, (std::vector<std::string>{"closed", "closing", "closed"}));
    // How many reads the answer takes is up to the network, so the lines in between are checked by
    // their prefix only. Writing i + 4 < size leaves out the last four lines without subtracting
    // from an unsigned size.
    for (std::size_t i = 3; i + 4 < log.lines.size(); ++i) {
        EXPECT_EQ(log.lines[i].rfind("progress -1 ", 0), 0u) << log.lines[i];
    }
}

TEST_F(WhoisTest, EmptyQuerySendsABareLineEnd) {
    LoopbackServer server([](int c) { LoopbackServer::SendAll(c, "no query"); });
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    // SetQuery was not called, so the query is the empty one a new client starts with; the line
    // end goes out all the same.
    whois.Execute();
    EXPECT_EQ(server.Request(), "\r\n");
    EXPECT_EQ(ReplyText(whois), "no query");
}

TEST_F(WhoisTest, EachQueryStartsFromAnEmptyReply) {
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetQuery("example.com");
    {
        // The first answer has 19 bytes and the second 5, so anything left over from the first
        // would show behind "short".
        LoopbackServer first([](int c) { LoopbackServer::SendAll(c, "a long first answer"); });
        whois.SetServer(first.Address());
        whois.Execute();
    }
    LoopbackServer second([](int c) { LoopbackServer::SendAll(c, "short"); });
    whois.SetServer(second.Address());
    whois.Execute();
    EXPECT_EQ(ReplyText(whois), "short");
}

TEST_F(WhoisTest, HostNameIsLookedUpAsynchronously) {
    LoopbackServer server([](int c) { LoopbackServer::SendAll(c, "found"); });
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    // The port is split off a name just as it is off a dotted address. RemoteAddressText proves
    // that the look-up ran, since it stays empty when the server is given as a dotted address.
    whois.SetServer("localhost:" + std::to_string(server.Port()));
    whois.Execute();
    EXPECT_EQ(whois.RemoteAddressText(), "127.0.0.1");
    EXPECT_EQ(ReplyText(whois), "found");
}

// A port text that is no port (0, out of range, not a number, missing) asks the services;
// a service that does not exist leaves DefaultPort.
TEST_F(WhoisTest, PortTextThatIsNoPortFallsBackToTheServiceAndThenDefaultPort) {
    // 65536 and 70000 lie above the highest port, 65535; cut to 16 bits they would become 0 and
    // 4464, and a wrong port would be dialled. ":4x" starts with a digit, which a lax parser would
    // accept as port 4.
    for (const std::string suffix : {":0", ":70000", ":65536", ":4x", ":", ""}) {
        SCOPED_TRACE(suffix);
        LoopbackServer server([](int c) { LoopbackServer::SendAll(c, "default port"); });
        TnkWhoIs whois(net.winsock, net.RealTime());
        whois.SetWinsockLoaded(true);
        whois.SetServiceName("no-such-service-here");
        // The listening port is given only as the default, so the query reaches the server only
        // when both the port text and the service name have been passed over.
        whois.SetDefaultPort(static_cast<std::uint16_t>(server.Port()));
        whois.SetServer("127.0.0.1" + suffix);
        whois.Execute();
        EXPECT_EQ(whois.RemotePort(), server.Port());
        EXPECT_EQ(ReplyText(whois), "default port");
        EXPECT_EQ(whois.RemoteAddressText(), "");  // a dotted address needs no look-up
    }
}

TEST_F(WhoisTest, ServiceEntryGivesThePortWhenServerHasNone) {
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer("127.0.0.1");
    // A default that differs from the expected 43 shows which source won: a RemotePort of 1 would
    // mean the services entry had not been used.
    whois.SetDefaultPort(1);
    EventLog log;
    log.Attach(whois);
    // The services file of the system decides; without a whois entry there is nothing to see.
    if (!net.winsock.getservbyname("whois", "tcp")) GTEST_SKIP() << "no whois service entry";
    try {
        whois.Execute();
    } catch (const ESocketError&) {
        // Nothing listens on port 43 here; only the port chosen matters.
    }
    // Holds whether the connection was made or refused, as the chosen port can still be read after
    // a failed Execute.
    EXPECT_EQ(whois.RemotePort(), 43);
}

TEST_F(WhoisTest, RefusedConnectionReportsTheWinsockText) {
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer("127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
    EventLog log;
    log.Attach(whois);
    try {
        whois.Execute();
        FAIL() << "no error";
    } catch (const ESocketError& e) {
        EXPECT_STREQ(e.what(), "[10061] Connection refused");
    }
    // No sending or progress line appears, because the refusal comes before the query goes out.
    // The error is reported first and the socket closed next, all before the exception reaches the
    // caller.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"open", "error [10061] Connection refused",
                                                   "closing", "closed"}));
}

TEST_F(WhoisTest, ErrorHandlerMayRewriteTheMessage) {
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer("127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
    // The handler runs before the exception is made, so what it writes into the message is what
    // the caller reads from what(). The exception's type does not change.
    whois.OnError = [](TnkSocket&, std::string& msg) { msg = "No whois server: " + msg; };
    EXPECT_THROW(
        {
            try {
                whois.Execute();
            } catch (const ESocketError& e) {
                EXPECT_STREQ(e.what(), "No whois server: [10061] Connection refused");
                // Passed on so that EXPECT_THROW still sees it. The inner catch is there for the
                // text, which the macro does not check.
                throw;
            }
        },
        ESocketError);
}

TEST_F(WhoisTest, SilentServerTimesOutAfterTimeOutSeconds) {
    // The handler stays in its loop until the server is told to stop. Returning early would close
    // the connection, and the client would see an ordinary end of the answer instead of silence.
    LoopbackServer server([&](int) {
        while (!server.Stopping()) std::this_thread::sleep_for(5ms);
    });
    TnkWhoIs whois(net.winsock, net.ManualTime(100ms));
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    whois.SetQuery("example.com");
    whois.SetTimeOut(2);
    EventLog log;
    log.Attach(whois);
    // Stays at -1 if the error event does not come; the difference taken below is then negative
    // and fails the lower bound.
    std::chrono::milliseconds errorAt{-1};
    whois.OnError = [&](TnkSocket&, std::string&) { errorAt = net.manual.Elapsed(); };
    const auto start = net.manual.Elapsed();

    EXPECT_THROW(whois.Execute(), ETimedOutError);

    EXPECT_EQ(whois.SocketHandle(), INVALID_SOCKET);
    // The first-data wait got its full two seconds, counted from its own start.
    EXPECT_GE(errorAt - start, 2000ms);
    // The difference is taken from before Execute, so the time spent connecting is in it; the half
    // second above the time-out leaves room for that.
    EXPECT_LT(errorAt - start, 2500ms);
}

TEST_F(WhoisTest, StallAfterSomeDataTimesOutAndKeepsWhatArrived) {
    LoopbackServer server([&](int c) {
        LoopbackServer::SendAll(c, "partial answer");
        while (!server.Stopping()) std::this_thread::sleep_for(5ms);
    });
    TnkWhoIs whois(net.winsock, net.ManualTime(100ms));
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    whois.SetTimeOut(1);
    // A time-out after some data is still an error, but the reply is not emptied, so a caller that
    // catches it can use the part that came.
    EXPECT_THROW(whois.Execute(), ETimedOutError);
    EXPECT_EQ(ReplyText(whois), "partial answer");
}

TEST_F(WhoisTest, ResetAfterSomeBytesKeepsThemAndClosesTheSocket) {
    // Set by the client's progress event and read on the server's thread, hence atomic. The reset
    // is held back until the bytes have been read, because a reset may discard data still waiting
    // at the receiver.
    std::atomic<bool> arrived{false};
    LoopbackServer server([&](int c) {
        LoopbackServer::SendAll(c, "some bytes");
        while (!arrived && !server.Stopping()) std::this_thread::sleep_for(1ms);
        linger abort{1, 0};  // closing with a zero linger sends a reset
        // Only sets the option; the reset goes out when the connection is closed after this
        // handler returns.
        setsockopt(c, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    });
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    EventLog log;
    log.Attach(whois);
    // Takes the place of the log's own handler, so the list at the end has no progress lines.
    // Testing the total skips the opening "progress 0 0", which comes before any data.
    whois.OnProgress = [&](TnkSocket&, std::int32_t, std::int32_t total) {
        if (total > 0) arrived = true;
    };
    try {
        whois.Execute();
        FAIL() << "no error";
    } catch (const ESocketError& e) {
        EXPECT_STREQ(e.what(), "[10054] Connection reset by peer");
    }
    EXPECT_EQ(ReplyText(whois), "some bytes");
    EXPECT_EQ(whois.SocketHandle(), INVALID_SOCKET);
    // The reset closes the socket before the error reaches the caller, and only once.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"open", "sending", "error [10054] Connection reset by peer",
                                        "closing", "closed"}));
}

TEST_F(WhoisTest, ServerThatClosesWithoutAWordGivesAnEmptyAnswer) {
    // The handler returns at once, which closes the connection with no byte sent.
    LoopbackServer server([](int) {});
    TnkWhoIs whois(net.winsock, net.ManualTime(100ms));
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    whois.SetTimeOut(60);
    const auto start = net.manual.Elapsed();
    whois.Execute();
    EXPECT_EQ(ReplyText(whois), "");
    // A wait that missed the close would run the whole 60 seconds and throw. Ending sooner shows
    // that the close itself finished the query.
    EXPECT_LT(net.manual.Elapsed() - start, 60s);
}

// An answer of 5 MB is cut at the one cap: what arrived up to it is kept, the rest is not
// read, and the query ends as if the server had closed.
TEST_F(WhoisTest, AnswerLargerThanTheCapKeepsItsFirstPart) {
    std::string answer(5'000'000, 'y');
    // Marks the head of the answer without changing its length, so a reply that kept some other
    // part of the 5,000,000 bytes would not compare equal.
    answer.replace(0, 5, "first");
    LoopbackServer server([&](int c) { LoopbackServer::SendAll(c, answer); });
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    whois.Execute();
    // Reaching the cap is not an error: Execute returns normally, and a caller learns only from
    // Truncated that the answer is incomplete.
    EXPECT_TRUE(whois.Truncated());
    EXPECT_EQ(ReplyText(whois), answer.substr(0, TnkWhoIs::kMaxReply));
    EXPECT_EQ(whois.SocketHandle(), INVALID_SOCKET);

    LoopbackServer small([](int c) { LoopbackServer::SendAll(c, "small"); });
    whois.SetServer(small.Address());
    // The same client runs again, since the mark has to be taken back by the next query; otherwise
    // a complete answer would still count as cut.
    whois.Execute();
    EXPECT_FALSE(whois.Truncated());
}

// A server that drips one byte a little before each time-out would restart the count-down
// for ever; the query's deadline ends it, and what arrived is kept.
TEST_F(WhoisTest, ADrippingServerIsEndedByTheDeadline) {
    // Raised by the query's side, while the other counter is raised by the server's thread; a byte
    // is due whenever sent is behind asked. Both are atomic because the two threads read them
    // without a lock.
    std::atomic<int> asked{0};
    std::atomic<int> sent{0};
    LoopbackServer server([&](int c) {
        while (!server.Stopping()) {
            if (sent < asked) {
                LoopbackServer::SendAll(c, "d");
                ++sent;
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    TnkWhoIs whois(net.winsock, net.ManualTime(100ms));
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    whois.SetTimeOut(3);
    // A byte every 2 seconds comes before the 3-second time-out has run out, so only this limit
    // can end the query.
    whois.SetDeadline(10);
    auto lastDrip = net.manual.Elapsed();
    net.onPass = [&] {
        // One byte per time-out minus one second, on the clock the query counts with.
        if (net.manual.Elapsed() - lastDrip >= 2s) {
            lastDrip = net.manual.Elapsed();
            ++asked;
            // The query's clock stands still until the byte is on its way: on a loaded
            // machine the server's thread could otherwise fall behind the manual clock.
            const auto until = std::chrono::steady_clock::now() + 10s;
            // This limit runs on the real clock, as the manual one stands still inside the loop.
            // Without it a server that did not send would hang the test.
            while (sent < asked && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(1ms);
            }
        }
    };
    const auto start = net.manual.Elapsed();
    EXPECT_THROW(whois.Execute(), ETimedOutError);
    EXPECT_GE(net.manual.Elapsed() - start, 10s);
    EXPECT_LT(net.manual.Elapsed() - start, 11s);
    // Bytes are due at about 2, 4, 6 and 8 seconds; asking for three leaves room for one that is
    // still on its way.
    EXPECT_GE(ReplyText(whois).size(), 3u);
    EXPECT_EQ(ReplyText(whois), std::string(ReplyText(whois).size(), 'd'));
    EXPECT_EQ(whois.SocketHandle(), INVALID_SOCKET);
}

TEST_F(WhoisTest, CancelFromAnEventDuringTheWaitEndsTheQuery) {
    LoopbackServer server([&](int) {
        while (!server.Stopping()) std::this_thread::sleep_for(5ms);
    });
    TnkWhoIs whois(net.winsock, net.RealTime());
    whois.SetWinsockLoaded(true);
    whois.SetServer(server.Address());
    EventLog log;
    log.Attach(whois);
    whois.OnCancel = [&](TnkSocket&) { log.lines.push_back("cancel"); };
    int passes = 0;
    bool sent = false;
    // Replaces the log's handler. Passes are counted only once the query is being sent, so the
    // cancel falls into the wait for the answer and not into connecting.
    whois.OnSendingQuery = [&](TnkSocket&) { sent = true; };
    net.onPass = [&] {
        // While sent is false the increment is not reached. Comparing for equality makes the call
        // on the fifth counted pass alone, so Cancel is not repeated on later ones.
        if (sent && ++passes == 5) whois.Cancel();
    };
    try {
        whois.Execute();
        FAIL() << "no error";
    } catch (const ECanceledError& e) {
        EXPECT_STREQ(e.what(), "Operation has been canceled");
    }
    EXPECT_EQ(whois.SocketHandle(), INVALID_SOCKET);
    // The error is the last event here. After a refusal or a reset the closing lines follow the
    // error; after a cancel nothing may follow it.
    EXPECT_EQ(log.lines.back(), "error Operation has been canceled");
}

TEST_F(WhoisTest, FailuresBeforeAnyConnection) {
    struct Case {
        const char* name;
        std::string server;
        std::string service;
        bool load;
        std::string message;
    };
    // Each case lacks one thing and has what the other checks need, so the message shows which
    // check fired. An empty service name is an error, while an unknown one falls back to
    // DefaultPort as tested above.
    const std::vector<Case> cases = {
        {"no server", "", "whois", true, "Server property is required"},
        {"no port, no service", "127.0.0.1", "", true, "Service name is required"},
        {"library not loaded", "127.0.0.1:43", "whois", false, "Winsock is not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TnkWhoIs whois(net.winsock, net.RealTime());
        whois.SetWinsockLoaded(c.load);
        whois.SetServer(c.server);
        whois.SetServiceName(c.service);
        try {
            whois.Execute();
            // FAIL returns from the whole test, so the cases after this one would not run.
            FAIL() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace netcomp::test
