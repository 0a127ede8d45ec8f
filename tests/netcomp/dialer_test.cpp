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

// Builds the port table for one test. Every slot starts at a path that does not exist, so a dial
// that picks another port than the one under test ends in COMOPENERROR. The index counts from zero
// and is not checked: 2 puts the path at COM3, and 0 to 3 are valid.
TDialer::PortPaths PortsWith(int index, const std::string& path) {
    TDialer::PortPaths ports = {"/nonexistent/com1", "/nonexistent/com2", "/nonexistent/com3",
                                "/nonexistent/com4"};
    ports[static_cast<std::size_t>(index)] = path;
    return ports;
}

// Dials the number with ATDT on COM1 at `port`, without asking; the result word.
std::string DialOn(const std::string& port, const std::string& number, ScriptedPrompts& prompts,
                   std::chrono::milliseconds writeTimeOut = std::chrono::milliseconds{3000}) {
    // ComPort and Confirm keep the values they were constructed with. The callers rely on that
    // meaning COM1, hence slot 0, and no question, since they compare the full list of boxes
    // shown.
    TDialer dialer(prompts, PortsWith(0, port));
    dialer.WriteTimeOut = writeTimeOut;
    dialer.DialCommand = "ATDT";
    dialer.NumberToDial = number;
    std::string result;
    dialer.Dial(result);
    return result;
}

TEST(DialerTest, ModemGetsTheDialCommandThenHangsUpAfterTheBox) {
    FakeModem modem;
    ScriptedPrompts prompts;
    prompts.answers = {true};
    std::string beforeBoxClosed;
    // Drain takes the bytes out of the terminal, so this hook splits the traffic in two: what had
    // arrived while the box was open, and what the later Drain finds after it closed. A hang-up
    // sent too early would show in the first part.
    prompts.whileInformOpen = [&] { beforeBoxClosed = modem.Drain(); };
    TDialer dialer(prompts, PortsWith(2, modem.Path()));
    dialer.ComPort = TComPort::dpCOM3;
    dialer.Confirm = true;
    dialer.DialCommand = "ATDT";
    dialer.NumberToDial = "5551234";
    std::string result = "5551234";

    dialer.Dial(result);

    EXPECT_EQ(result, "OK");
    // The port starts with LF going out as CR LF, so a dialer that left this on would deliver CR
    // CR LF here. The exact text therefore also checks that output processing was turned off.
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
    // The result goes in with a value so that a declined dial, which must leave it alone, can be
    // told from one that clears it.
    std::string result = "123";
    dialer.Dial(result);
    EXPECT_EQ(result, "123");
    EXPECT_EQ(modem.Drain(), "");
}

// NumberToDial is never set here. An empty number is no error: the bare command goes out and the
// hang-up still follows it.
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
        // All four ports are missing, so one dial shows both texts of a language: the question
        // comes first and needs the scripted yes, then opening COM2 fails.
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
    // An flock lock belongs to the open file and not to the process, so it conflicts with the
    // dialer's own open of the port even inside one process. It has to last until Dial returns,
    // which is why the descriptor is closed only afterwards.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    ScriptedPrompts prompts;
    TDialer dialer(prompts, PortsWith(0, modem.Path()));
    std::string result;
    dialer.Dial(result);
    close(other);
    EXPECT_EQ(result, "COMOPENERROR");
    EXPECT_EQ(modem.Drain(), "");
}

// A modem that stops reading: its port never takes the command, and the dial fails after the
// write's time-out instead of holding the program.
TEST(DialerTest, PortThatDoesNotTakeTheCommandReportsDialError) {
    FakeModem modem;
    modem.FillUp();
    ScriptedPrompts prompts;
    // The 50 ms replace DialOn's default of 3000 to keep the test short. The error must be the
    // only box: a failed write may not be followed by the request to pick up the phone.
    EXPECT_EQ(DialOn(modem.Path(), "5551234", prompts, std::chrono::milliseconds{50}), "DIALERROR");
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"error: Unable to dial number"}));
}

// Only a character device is a modem port: a regular file keeps its bytes, a FIFO (also one
// with a reader), a folder or a missing path is not written to, and the dial reports that the
// port does not open.
TEST(DialerTest, OnlyACharacterDeviceIsTakenAsThePort) {
    char folder[] = "/tmp/dialer-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/file";
    const std::string fifo = std::string(folder) + "/fifo";
    {
        const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_EQ(write(out, "keep these bytes", 16), 16);
        close(out);
    }
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // With a reader present a FIFO can be opened for writing, so the refusal has to come from the
    // kind of file and not from a failing open. O_NONBLOCK keeps this call from waiting for a
    // writer.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    for (const std::string& port : {file, fifo, std::string(folder), std::string(folder) + "/no"}) {
        SCOPED_TRACE(port);
        ScriptedPrompts prompts;
        EXPECT_EQ(DialOn(port, "5551234", prompts), "COMOPENERROR");
        EXPECT_EQ(prompts.shown, (std::vector<std::string>{"error: Unable to open COM1"}));
    }
    char got[64] = {};
    EXPECT_LE(read(reader, got, sizeof got), 0);  // nothing came through the FIFO
    close(reader);
    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // The buffer holds more than 16 bytes, so appended text changes the count just as truncation
    // does; the comparison below finds bytes that were overwritten.
    EXPECT_EQ(read(in, got, sizeof got), 16);
    close(in);
    EXPECT_EQ(std::string(got, 16), "keep these bytes");
    unlink(file.c_str());
    unlink(fifo.c_str());
    rmdir(folder);
}

// Of a number only its dial characters go to the modem: text that came from elsewhere
// cannot add commands.
TEST(DialerTest, OnlyTheDialCharactersOfTheNumberAreSent) {
    const std::pair<std::string, std::string> cases[] = {
        {"5551234;ATZ", "5551234"},
        {"+1 (555) 123-4567", "+1 (555) 123-4567"},
        {"*31#,555.1234", "*31#,555.1234"},
        {"555\rATH", "555"},
        {"ATZ", ""},
    };
    for (const auto& [number, sent] : cases) {
        SCOPED_TRACE(number);
        FakeModem modem;
        ScriptedPrompts prompts;
        prompts.answers = {true};
        TDialer dialer(prompts, PortsWith(0, modem.Path()));
        dialer.Confirm = true;
        dialer.DialCommand = "ATDT";
        dialer.NumberToDial = number;
        std::string result;
        dialer.Dial(result);
        EXPECT_EQ(result, "OK");
        // Sent as it stands, "555\rATH" would end the command at the CR and give the modem a
        // second one. "ATZ" leaves no dial characters, and the bare ATDT is still sent.
        EXPECT_EQ(modem.Drain(), "ATDT" + sent + "\r\nATH\r\n");
        // The question names the reduced number, so the user agrees to what is really dialled.
        EXPECT_EQ(prompts.shown.front(),
                  "confirm: About to dial the number " + sent + ". Are you sure?");
    }
}

TEST(DialerTest, TelephonyIsNotAvailable) {
    ScriptedPrompts prompts;
    TDialer dialer(prompts);
    dialer.Mode = TMode::mTapi;
    dialer.NumberToDial = "5551234";
    std::string result;
    dialer.Dial(result);
    // The refusal is reported through the result word alone, without an error box.
    EXPECT_EQ(result, "TapiNotAvailable");
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
}  // namespace netcomp::test
