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

#include "scripted_prompts.h"

namespace netcomp::test {
namespace {

// A pseudo-terminal whose slave side is the "modem port"; the test reads what the dialer
// wrote from the master side, untouched by line-end translation.
class FakeModem {
  public:
    FakeModem() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(master_, 0);
        grantpt(master_);
        unlockpt(master_);
        termios raw{};
        tcgetattr(master_, &raw);
        cfmakeraw(&raw);
        tcsetattr(master_, TCSANOW, &raw);
        slavePath_ = ptsname(master_);
        // Keeps the slave side open so that the master never reads a hang-up in between.
        holder_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~FakeModem() {
        close(holder_);
        close(master_);
    }
    const std::string& Path() const { return slavePath_; }

    // Everything written so far.
    std::string Drain() {
        std::string got;
        char buffer[256];
        pollfd ready{master_, POLLIN, 0};
        while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

  private:
    int master_ = -1;
    int holder_ = -1;
    std::string slavePath_;
};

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
