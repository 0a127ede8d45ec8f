// The dial-up component over the test double library: finding, dialling and hanging up
// connections, progress texts, errors, time-out and cancel, and the link with a socket.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net_test_support.h"
#include "netcomp/nk_ras.h"
#include "netcomp/nk_whois.h"
#include "scripted_prompts.h"

namespace netcomp::test {
namespace {

// The double's control functions, reached through the same loaded library.
struct DoubleControl {
    // Opening a path that is already loaded yields the same copy of the library, so the component
    // and these functions work on one state. This handle also keeps the double loaded while
    // components come and go within a test.
    void* handle = dlopen(RAS_DOUBLE_PATH, RTLD_NOW | RTLD_LOCAL);

    // F must match the function's real signature, since the cast cannot be checked. Lookup by
    // plain name works because the double declares its functions extern "C".
    template <class F>
    F Get(const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    ~DoubleControl() { dlclose(handle); }

    void Reset() { Get<void (*)()>("RasDoubleReset")(); }
    void AddEntry(const char* name) { Get<void (*)(const char*)>("RasDoubleAddEntry")(name); }
    RasConnHandle AddConnection(const char* entry, const char* ip) {
        return Get<RasConnHandle (*)(const char*, const char*)>("RasDoubleAddConnection")(entry,
                                                                                          ip);
    }
    void Script(std::uint32_t state, std::uint32_t error = 0) {
        Get<void (*)(std::uint32_t, std::uint32_t)>("RasDoubleScriptState")(state, error);
    }
    void FailDial(std::uint32_t error) { Get<void (*)(std::uint32_t)>("RasDoubleFailDial")(error); }
    void SetPasswordSaved(bool saved) { Get<void (*)(int)>("RasDoubleSetPasswordSaved")(saved); }
    // The C interface offers a count and an index, so the list is rebuilt one handle at a time.
    std::vector<RasConnHandle> HungUp() {
        std::vector<RasConnHandle> list;
        const int n = Get<int (*)()>("RasDoubleHangUpCount")();
        for (int i = 0; i < n; ++i)
            list.push_back(Get<RasConnHandle (*)(int)>("RasDoubleHungUp")(i));
        return list;
    }
    int Dials() { return Get<int (*)()>("RasDoubleDialCount")(); }
    // The conversion to std::string copies the text before a later call can change it.
    std::string LastPassword() { return Get<const char* (*)()>("RasDoubleLastPassword")(); }
    int LastRemovePassword() { return Get<int (*)()>("RasDoubleLastRemovePassword")(); }
};

// Members are destroyed in reverse order, so control closes its handle after the prompts and the
// wiring are gone.
class RasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so nothing is called through a
        // null handle.
        ASSERT_NE(control.handle, nullptr) << dlerror();
        control.Reset();
        control.AddEntry("Provider");
        control.AddEntry("Office");
    }
    DoubleControl control;
    NetWiring net;
    ScriptedPrompts prompts;
};

// Without a library the component must not stand in the way: Connect succeeds at once and reports
// a connection it did not dial.
TEST_F(RasTest, WithoutALibraryNothingIsDialledAndServiceCannotBeSet) {
    TnkRas ras(net.RealTime(), prompts, "rasapi32.dll");
    EXPECT_FALSE(ras.LibraryLoaded());
    EXPECT_TRUE(ras.ServiceList().empty());
    ras.SetService("Provider");
    EXPECT_EQ(ras.Service(), "");
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{"error: TnkRas component was unable to detect\rRAS on your "
                                        "system."}));
    ras.Connect();
    EXPECT_TRUE(ras.Connected());
    EXPECT_FALSE(ras.DialedByUs());
}

// The single error box at the end also shows that "office" was accepted silently, and that a
// rejected name clears the earlier valid one.
TEST_F(RasTest, ServiceMustBeAnEntry) {
    TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
    EXPECT_EQ(ras.ServiceList(), (std::vector<std::string>{"Provider", "Office"}));
    ras.SetService("office");  // letter case does not matter, the name is kept as written
    EXPECT_EQ(ras.Service(), "office");
    ras.SetService("Nowhere");
    EXPECT_EQ(ras.Service(), "");
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"error: Invalid service name"}));
}

TEST_F(RasTest, LongPhoneBookIsListedWhole) {
    for (int i = 0; i < 40; ++i) control.AddEntry(("Entry " + std::to_string(i)).c_str());
    TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
    // Two entries from SetUp and the 40 added here make 42; the last one shows that the order of
    // the phone book is kept.
    ASSERT_EQ(ras.ServiceList().size(), 42u);
    EXPECT_EQ(ras.ServiceList().back(), "Entry 39");
}

TEST_F(RasTest, ExistingConnectionIsUsedAndNeverHungUp) {
    control.AddConnection("Provider", "10.0.0.1");
    TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
    ras.SetService("Provider");
    ras.Connect();
    EXPECT_TRUE(ras.Connected());
    EXPECT_FALSE(ras.DialedByUs());
    EXPECT_EQ(control.Dials(), 0);
    // Cancel is called while connected, yet the hang-up list stays empty because the connection
    // was not dialled by the component.
    ras.Cancel();
    EXPECT_TRUE(control.HungUp().empty());
}

TEST_F(RasTest, WhichExistingConnectionCounts) {
    struct Case {
        const char* name;
        const char* service;
        const char* connectedEntry;
        // When set, a connection of another entry does not count. The second and third rows differ
        // in this flag alone, and it decides whether a dial takes place.
        bool forceService;
        // Expected both for DialedByUs and for the number of dials, 1 or 0.
        bool dials;
    };
    const std::vector<Case> cases = {
        {"no service: nothing to dial", "", "", true, false},
        {"other entry, forced", "Provider", "Office", true, true},
        {"other entry with an address, not forced", "Provider", "Office", false, false},
        {"entry differs in letter case", "provider", "Provider", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connections and dial counts would otherwise carry over from the row before.
        control.Reset();
        control.AddEntry("Provider");
        control.AddEntry("Office");
        // An empty name stands for no existing connection.
        if (*c.connectedEntry) control.AddConnection(c.connectedEntry, "10.0.0.1");
        // Scripted for each row, so an unexpected dial would succeed and show up in the counts
        // instead of waiting for the time-out.
        control.Script(kRasConnected);
        TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
        ras.SetForceService(c.forceService);
        ras.SetService(c.service);
        ras.Connect();
        EXPECT_TRUE(ras.Connected());
        EXPECT_EQ(ras.DialedByUs(), c.dials);
        EXPECT_EQ(control.Dials(), c.dials ? 1 : 0);
    }
}

TEST_F(RasTest, DialReportsEveryStateAndHangsUpOnlyItsOwnConnection) {
    // The 7 has no named constant here; it covers a state without a text, which is reported as an
    // empty string.
    const std::vector<std::uint32_t> states = {kRasOpenPort,
                                               kRasConnectDevice,
                                               kRasDeviceConnected,
                                               kRasAllDevicesConnected,
                                               kRasAuthenticate,
                                               kRasStartAuthentication,
                                               kRasAuthenticated,
                                               kRasLogonNetwork,
                                               7,
                                               kRasConnected};
    for (std::uint32_t state : states) control.Script(state);
    // A connection of another entry is already up. The dial still happens without SetForceService,
    // so insisting on the chosen entry is the default.
    control.AddConnection("Office", "10.0.0.9");
    TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
    ras.SetService("Provider");
    ras.SetPassword("secret");
    std::vector<std::string> status;
    ras.OnStatusChange = [&](TnkRas&, const std::string& text) { status.push_back(text); };
    int disconnected = 0;
    ras.OnDisconnected = [&](TnkRas&) { ++disconnected; };

    ras.Connect();

    EXPECT_TRUE(ras.Connected());
    EXPECT_TRUE(ras.DialedByUs());
    // Ten states give ten texts, in order. "Signed in (test double)" comes from the library's
    // LoadStringA, the others from the component.
    EXPECT_EQ(status, (std::vector<std::string>{"Initializing...", "Dialing...", "Dialing...",
                                                "Dialing...", "Verifying user name and password",
                                                "Verifying user name and password",
                                                "Signed in (test double)", "Logging on to Network",
                                                "", "Successfully connected"}));
    // No saved password: the dial uses ours, and the phone book is told not to keep it.
    EXPECT_EQ(control.LastPassword(), "secret");
    // The double starts at -1, so 1 proves that the phone book call was really made.
    EXPECT_EQ(control.LastRemovePassword(), 1);

    ras.Cancel();
    ASSERT_EQ(control.HungUp().size(), 1u);
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(ras.Connected());
    ras.Cancel();  // nothing left of ours to hang up
    EXPECT_EQ(control.HungUp().size(), 1u);
}

TEST_F(RasTest, DialErrorsAreRaisedWithTheLibrarysTextAfterHangingUp) {
    struct Case {
        const char* name;
        std::uint32_t failDial;
        std::uint32_t progressError;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"progress error", 0, 678, "The remote computer did not answer."},
        {"dial refused", 678, 0, "The remote computer did not answer."},
        {"error without a text", 0, 999, "RAS error no 999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control.Reset();
        control.AddEntry("Provider");
        control.Script(kRasOpenPort);
        if (c.progressError) control.Script(kRasConnectDevice, c.progressError);
        // A refused dial returns before the script is played, so the open-port state above has no
        // effect in that row.
        if (c.failDial) control.FailDial(c.failDial);
        TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
        ras.SetService("Provider");
        try {
            ras.Connect();
            // FAIL returns from the test, so the remaining rows are not run once a dial wrongly
            // succeeds.
            FAIL() << "no error";
        } catch (const ERASError& e) {
            EXPECT_EQ(e.what(), c.message);
            // Each row sets one of the two codes and leaves the other 0, so the sum is the code
            // expected: 678 + 0 or 0 + 999.
            EXPECT_EQ(e.ErrorCode(), static_cast<std::int32_t>(c.failDial + c.progressError));
        }
        // One hang-up is expected for the refused dial as well, since RasDialA hands out a handle
        // before it fails.
        EXPECT_EQ(control.HungUp().size(), 1u);
        EXPECT_FALSE(ras.Connected());
    }
}

TEST_F(RasTest, DialThatNeverConnectsTimesOutAndIsHungUp) {
    control.Script(kRasOpenPort);
    control.Script(kRasConnectDevice);
    // Each pass of the wait moves the manual clock by 250 ms, so 3 seconds go by in 12 passes with
    // little real waiting.
    TnkRas ras(net.ManualTime(250ms), prompts, RAS_DOUBLE_PATH);
    EXPECT_EQ(ras.TimeOut(), 120);
    ras.SetTimeOut(3);
    ras.SetService("Provider");
    const auto start = net.manual.Elapsed();
    EXPECT_THROW(ras.Connect(), ETimedOutError);
    EXPECT_GE(net.manual.Elapsed() - start, 3s);
    // The upper bound leaves room for fewer than four extra passes and would catch the default of
    // 120 seconds being used.
    EXPECT_LT(net.manual.Elapsed() - start, 4s);
    EXPECT_EQ(control.HungUp().size(), 1u);
}

TEST_F(RasTest, CancelDuringTheWaitHangsUpAndRaises) {
    control.Script(kRasOpenPort);
    TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
    ras.SetService("Provider");
    int passes = 0;
    net.onPass = [&] {
        // The hook runs inside the wait of Connect, so Cancel arrives while the dial is still in
        // progress. Comparing with == makes it happen once, even if more passes follow.
        if (++passes == 3) ras.Cancel();
    };
    try {
        ras.Connect();
        FAIL() << "no error";
    } catch (const ECanceledError& e) {
        EXPECT_STREQ(e.what(), "Operation has been canceled");
    }
    EXPECT_EQ(control.HungUp().size(), 1u);
}

TEST_F(RasTest, WhoisQueryDialsFirstAndHangsUpAfterwards) {
    control.Script(kRasConnected);
    TnkRas ras(net.RealTime(), prompts, RAS_DOUBLE_PATH);
    ras.SetService("Provider");
    // This server takes a single connection, which is enough: the second Execute below fails
    // before it needs one.
    LoopbackServer server([](int c) { LoopbackServer::SendAll(c, "answer"); });
    {
        TnkWhoIs whois(net.winsock, net.RealTime());
        whois.SetWinsockLoaded(true);
        // From here on Execute brings up the dial-up connection itself; the test does not call
        // Connect.
        whois.SetRAS(&ras);
        whois.SetServer(server.Address());
        whois.Execute();
        EXPECT_EQ(control.Dials(), 1);
        EXPECT_EQ(control.HungUp().size(), 1u);

        // A failure inside the opening steps still releases the dial-up connection.
        whois.SetServer("");
        EXPECT_THROW(whois.Execute(), ESocketError);
        // The scripted kRasConnected is replayed for this second dial, so the failure comes from
        // the empty server name and not from dialling.
        EXPECT_EQ(control.Dials(), 2);
        EXPECT_EQ(control.HungUp().size(), 2u);
    }
    // Declared outside the block so that it outlives the dial-up component and would be left with
    // a dangling pointer if the link were not cleared.
    TnkWhoIs other(net.winsock, net.RealTime());
    {
        TnkRas shortLived(net.RealTime(), prompts, RAS_DOUBLE_PATH);
        other.SetRAS(&shortLived);
    }
    EXPECT_EQ(other.RAS(), nullptr);  // freeing the dial-up component unlinks it
}

}  // namespace
}  // namespace netcomp::test
