// The SMTP client against a real mail server on 127.0.0.1 (a sink that records what it is sent
// and refuses marked addresses), driven as the e-mail dialog drives it: open, then mail when
// the open is done, then quit when the mail is done, showing the status text of each step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mail_sink.h"
#include "net_test_support.h"
#include "netcomp/error_texts.h"
#include "netcomp/smtp_cli.h"
#include "netcomp/smtp_status.h"

namespace netcomp::test {
namespace {

// The client with the request chain and status texts of the e-mail dialog.
class SmtpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client.Host = "127.0.0.1";
        client.FromName = client.HdrFrom = "me@example.com";
        client.RcptName = {"a@example.com", "b@example.org"};
        client.HdrTo = "a@example.com,b@example.org";
        client.HdrSubject = "Greetings";
        client.SetTimeOut(30);
        client.OnGetData = [this](TSmtpCli&, int lineNum, std::string& line, bool& more) {
            if (lineNum > static_cast<int>(body.size())) {
                more = false;
            } else {
                line = body[lineNum - 1];
            }
        };
        client.OnRequestDone = [this](TSmtpCli& sender, TSmtpRequest rq, int error) {
            status.push_back(SmtpStatusText(rq, error));
            if (error != 0) {
                finished = true;
            } else if (rq == smtpConnect) {
                sender.Mail();
            } else if (rq == smtpMail) {
                sender.Quit();
            } else {
                finished = true;
            }
        };
    }

    // Sends as the Send button does and runs the notice loop until the chain has ended.
    void Send(int port) {
        client.Port = std::to_string(port);
        status = {kSmtpStatusConnecting};
        finished = false;
        client.Open();
        while (!finished) net.reactor.RunOnce(10ms);
    }

    NetWiring net;
    TSmtpCli client{net.winsock, net.reactor, net.steady};
    std::vector<std::string> body;
    std::vector<std::string> status;
    bool finished = false;
};

TEST_F(SmtpClientTest, DeliversOneMessageToTwoRecipients) {
    MailSink sink;
    client.HdrSubject =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x80\x93 a subject long enough to be folded over more than one line";
    body = {
        "First \x02"
        "bold\x02 and \x15underlined\x15 line",
        "",
        ".",
        ".hidden",
        "\xC3\x9Cn\xC3\xAF"
        "c\xC3\xB6"
        "d\xC3\xA9 ",
        std::string(300, 'x'),
        "last"};

    Send(sink.Port());

    EXPECT_EQ(status,
              (std::vector<std::string>{
                  "Initiating connection to server.", "Connected to server, sending message.",
                  "Message Sent, closing connection.", "Connection closed. Done."}));
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(sink.Message(1, "envelope"), "me@example.com\na@example.com\nb@example.org\n");
    EXPECT_EQ(sink.Message(1, "subject"), client.HdrSubject);
    EXPECT_EQ(sink.Message(1, "body"),
              "First bold and underlined line\r\n\r\n.\r\n.hidden\r\n"
              "\xC3\x9Cn\xC3\xAF"
              "c\xC3\xB6"
              "d\xC3\xA9 \r\n" +
                  std::string(300, 'x') + "\r\nlast\r\n");
    EXPECT_NE(sink.Message(1, "date"), "invalid");
    const std::string eml = sink.Message(1, "eml");
    EXPECT_EQ(eml.rfind("From: me@example.com\r\nTo: a@example.com,b@example.org\r\nSubject: ", 0),
              0u);
    EXPECT_NE(eml.find("\r\nMime-Version: 1.0\r\n"), std::string::npos);
    EXPECT_NE(eml.find("\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"), std::string::npos);
    std::istringstream lines(eml);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;

    const std::string wire = sink.Wire();
    EXPECT_EQ(wire.rfind("HELO ", 0), 0u);
    EXPECT_NE(wire.find("\r\n..\r\n..hidden\r\n"), std::string::npos);
    EXPECT_EQ(wire.find("AUTH"), std::string::npos);
    EXPECT_EQ(wire.find("EHLO"), std::string::npos);
    EXPECT_EQ(wire.substr(wire.size() - 6), "QUIT\r\n");
}

TEST_F(SmtpClientTest, EmptyBodySendsTheHeaderAndTheEmptyLineOnly) {
    MailSink sink;
    client.Host = "localhost";  // looked up without holding up the notice loop
    Send(sink.Port());
    EXPECT_EQ(status.back(), "Connection closed. Done.");
    const std::string eml = sink.Message(1, "eml");
    EXPECT_EQ(eml.substr(eml.size() - 4), "\r\n\r\n");
    EXPECT_EQ(eml.find("\r\n\r\n"), eml.size() - 4);
    EXPECT_EQ(sink.Message(1, "body"), "");
}

// A message far larger than the socket takes at once still goes out whole.
TEST_F(SmtpClientTest, LargeBodyGoesOutWhole) {
    MailSink sink;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        body.push_back(std::to_string(i) + " " + std::string(120, i % 2 ? '=' : 'y'));
        expected += body.back() + "\r\n";
    }
    Send(sink.Port());
    EXPECT_EQ(status.back(), "Connection closed. Done.");
    EXPECT_TRUE(sink.Message(1, "body") == expected);
}

// The server's refusal of a recipient ends the mail with its reply code; the client then says
// QUIT and closes, and nothing is delivered.
TEST_F(SmtpClientTest, RefusedRecipientEndsTheMailAndTheSession) {
    struct Case {
        std::string recipient;
        int code;
    };
    for (const Case& c : {Case{"", 501}, Case{"refused@example.com", 550}}) {
        SCOPED_TRACE(c.recipient);
        MailSink sink;
        client.RcptName = {"a@example.com", c.recipient};
        body = {"never delivered"};

        Send(sink.Port());

        EXPECT_EQ(status,
                  (std::vector<std::string>{
                      "Initiating connection to server.", "Connected to server, sending message.",
                      "Request Error... Rq=8 Error=" + std::to_string(c.code)}));
        EXPECT_EQ(client.ErrorMessage().substr(0, 3), std::to_string(c.code));
        EXPECT_FALSE(client.Connected());
        EXPECT_FALSE(sink.HasMessage(1));
        const std::string wire = sink.Wire();
        EXPECT_NE(wire.find("RCPT TO:<" + c.recipient + ">\r\nQUIT\r\n"), std::string::npos)
            << wire;
        EXPECT_EQ(wire.find("DATA"), std::string::npos);
    }
}

// A line break in any field would let a typed text add header lines or commands: the mail is
// refused before MAIL FROM, and the session ends with QUIT.
TEST_F(SmtpClientTest, FieldsWithControlCharactersAreRefusedBeforeAnythingIsSent) {
    MailSink sink;
    const std::vector<std::function<void(TSmtpCli&)>> spoil = {
        [](TSmtpCli& c) { c.HdrSubject = "Hi\r\nBcc: evil@example.com"; },
        [](TSmtpCli& c) { c.FromName = "me@example.com>\r\nRSET"; },
        [](TSmtpCli& c) { c.RcptName.push_back("x@example.com>\r\nRCPT TO:<evil@example.com"); },
        [](TSmtpCli& c) { c.HdrFrom = "me@example.com\nX-Spoofed: yes"; },
        [](TSmtpCli& c) { c.HdrTo += "\x7F"; },
    };
    for (std::size_t i = 0; i < spoil.size(); ++i) {
        SCOPED_TRACE(i);
        SetUp();
        spoil[i](client);
        const std::size_t before = sink.Wire().size();

        Send(sink.Port());

        EXPECT_EQ(status.back(),
                  "Request Error... Rq=8 Error=" + std::to_string(kTextControlCharacter));
        EXPECT_NE(client.ErrorMessage().find("must not contain line breaks"), std::string::npos);
        const std::string wire = sink.Wire().substr(before);
        EXPECT_EQ(wire.substr(wire.find("\r\n") + 2), "QUIT\r\n");
    }
    EXPECT_FALSE(sink.HasMessage(1));
}

TEST_F(SmtpClientTest, NoServerIsAConnectError) {
    Send(ClosedLoopbackPort());
    EXPECT_EQ(status.back(), "Request Error... Rq=0 Error=" + std::to_string(WSAECONNREFUSED));
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.Busy());
}

TEST_F(SmtpClientTest, MailNeedsAnOpenConnectionAndRequestsDoNotOverlap) {
    bool done = false;
    int error = -1;
    client.OnRequestDone = [&](TSmtpCli&, TSmtpRequest rq, int e) {
        EXPECT_EQ(rq, smtpMail);
        error = e;
        done = true;
    };
    client.Mail();
    EXPECT_TRUE(client.Busy());
    EXPECT_THROW(client.Quit(), ESocketError);
    EXPECT_FALSE(done);  // the end is reported from the notice loop, not from inside Mail
    while (!done) net.reactor.RunOnce(10ms);
    EXPECT_EQ(error, kTextConnectFirst);
}

// A server that accepts and never greets: the count-down ends the open and closes the socket.
TEST_F(SmtpClientTest, SilentServerTimesOut) {
    LoopbackServer silent([](int) {});
    TSmtpCli slow(net.winsock, net.reactor, net.manual);
    slow.Host = "127.0.0.1";
    slow.Port = std::to_string(silent.Port());
    slow.SetTimeOut(5);
    int error = -1;
    slow.OnRequestDone = [&](TSmtpCli&, TSmtpRequest, int e) { error = e; };
    slow.Open();
    while (error < 0) {
        net.reactor.RunOnce(10ms);
        net.manual.Advance(200ms);
    }
    EXPECT_EQ(error, kTextTimedOut);
    EXPECT_EQ(slow.ErrorMessage(), "Operation timed out");
    EXPECT_FALSE(slow.Connected());
}

}  // namespace
}  // namespace netcomp::test
