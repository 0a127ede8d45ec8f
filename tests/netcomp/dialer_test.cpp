// The modem dialer against a pseudo-terminal standing in for the modem's serial port.
#include "netcomp/dialer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fake_modem.h"
#include "scripted_prompts.h"

namespace netcomp::test {
namespace {

TDialer::PortPaths PortsWith(int index, const std::string& path) {
    TDialer::PortPaths ports = {"/nonexistent/com1", "/nonexistent/com2", "/nonexistent/com3",
                                "/nonexistent/com4"};
    ports[static_cast<std::size_t>(index)] = path;
    return ports;
}

TEST(DialerTest, ModemGetsTheDialCommandThenHangsUpAfterTheBox) {
    FakeModem modem;
    ScriptedPrompts prompts;
    prompts.answers = {true};
    std::string beforeBoxClosed;
    prompts.whileInformOpen = [&] { beforeBoxClosed = modem.Drain(); };
    TDialer dialer(prompts, PortsWith(2, modem.Path()));
    dialer.ComPort = TComPort::dpCOM3;
    dialer.Confirm = true;
    dialer.DialCommand = "ATDT";
    dialer.NumberToDial = "5551234";
    std::string result = "5551234";

    dialer.Dial(result);

    EXPECT_EQ(result, "OK");
    EXPECT_EQ(beforeBoxClosed, "ATDT5551234\r\n");
    EXPECT_EQ(modem.Drain(), "ATH\r\n");
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{"confirm: About to dial the number 5551234. Are you sure?",
                                        "inform: Pick up phone"}));
}

TEST(DialerTest, DeclinedConfirmationWritesNothing) {
    FakeModem modem;
    ScriptedPrompts prompts;
    prompts.answers = {false};
    TDialer dialer(prompts, PortsWith(0, modem.Path()));
    dialer.Confirm = true;
    dialer.DialCommand = "ATDP";
    dialer.NumberToDial = "123";
    std::string result = "123";
    dialer.Dial(result);
    EXPECT_EQ(result, "123");
    EXPECT_EQ(modem.Drain(), "");
}

TEST(DialerTest, EmptyNumberStillSendsTheCommand) {
    FakeModem modem;
    ScriptedPrompts prompts;
    TDialer dialer(prompts, PortsWith(0, modem.Path()));
    dialer.DialCommand = "ATDP";
    std::string result;
    dialer.Dial(result);
    EXPECT_EQ(result, "OK");
    EXPECT_EQ(modem.Drain(), "ATDP\r\nATH\r\n");
}

TEST(DialerTest, BoxesSpeakTheChosenLanguage) {
    struct Case {
        TLanguage language;
        std::string confirm, openFailed;
    };
    const std::vector<Case> cases = {
        {TLanguage::dlEnglish, "About to dial the number 42. Are you sure?", "Unable to open COM2"},
        {TLanguage::dlDutch, "Weet u zeker dat u nummer 42 wilt kiezen ?", "Kan COM2 niet openen"},
        {TLanguage::dlGerman, "Wollen Sie die Nummer 42 wählen ?",
         "Fehler beim Ansprechen des COM COM2 Ports. Bitte überprüfen Sie, ob das Modem richtig "
         "angeschlossen ist und ob keine weitere Kommunikationssoftware aktiv ist."},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        prompts.answers = {true};
        TDialer dialer(prompts, PortsWith(0, "/nonexistent/com1"));
        dialer.ComPort = TComPort::dpCOM2;
        dialer.Confirm = true;
        dialer.Language = c.language;
        dialer.NumberToDial = "42";
        std::string result;
        dialer.Dial(result);
        EXPECT_EQ(result, "COMOPENERROR");
        EXPECT_EQ(prompts.shown,
                  (std::vector<std::string>{"confirm: " + c.confirm, "error: " + c.openFailed}));
    }
}

TEST(DialerTest, PortInUseByAnotherProgramCannotBeOpened) {
    FakeModem modem;
    const int other = open(modem.Path().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    ScriptedPrompts prompts;
    TDialer dialer(prompts, PortsWith(0, modem.Path()));
    std::string result;
    dialer.Dial(result);
    close(other);
    EXPECT_EQ(result, "COMOPENERROR");
    EXPECT_EQ(modem.Drain(), "");
}

TEST(DialerTest, PortThatDoesNotTakeTheCommandReportsDialError) {
    // A pipe that nobody drains: full, so the command's bytes can never go.
    char folder[] = "/tmp/dialer-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/port";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string block(4096, 'z');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    ScriptedPrompts prompts;
    TDialer dialer(prompts, PortsWith(0, fifo));
    dialer.WriteTimeOut = std::chrono::milliseconds{50};
    dialer.DialCommand = "ATDT";
    dialer.NumberToDial = "5551234";
    std::string result;
    dialer.Dial(result);
    EXPECT_EQ(result, "DIALERROR");
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"error: Unable to dial number"}));
    close(filler);
    close(reader);
    unlink(fifo.c_str());
    rmdir(folder);
}

TEST(DialerTest, TelephonyIsNotAvailable) {
    ScriptedPrompts prompts;
    TDialer dialer(prompts);
    dialer.Mode = TMode::mTapi;
    dialer.NumberToDial = "5551234";
    std::string result;
    dialer.Dial(result);
    EXPECT_EQ(result, "TapiNotAvailable");
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
}  // namespace netcomp::test
