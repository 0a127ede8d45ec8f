// Import Whois against a whois server on 127.0.0.1, and dialling a phone number against a
// pseudo-terminal standing in for the modem's port.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/document_record.h"
#include "common/document_repository.h"
#include "common/ini_file.h"
#include "netcomp/fake_modem.h"
#include "netcomp/net_test_support.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_highlighter.h"
#include "organizer/network/organizer_network.h"
#include "organizer/whois/whois_controller.h"

namespace organizer_testing {
namespace {

using namespace std::chrono_literals;
using netcomp::test::FakeModem;
using netcomp::test::LoopbackServer;

// A whois server that answers with `reply` and closes.
LoopbackServer::Serve Answer(std::string reply) {
    return [reply](int connection) { LoopbackServer::SendAll(connection, reply); };
}

ModalScript::Step TypeQuery(const std::string& query) {
    return [query](QWidget& dialog) {
        auto& names = static_cast<TDocNameForm&>(dialog);
        EXPECT_EQ(names.windowTitle(), "Whois Search");
        QTest::keyClicks(names.Edit1, QString::fromStdString(query));
        QTest::keyClick(names.Edit1, Qt::Key_Return);
    };
}

class WhoisTest : public OrganizerTest {
  protected:
    void UseServer(const std::string& address) {
        common::IniFile(SettingsFile()).WriteString("Whois", "Server", address);
    }
    void ImportWhois(const std::string& query) {
        ModalScript script({TypeQuery(query)});
        Find<QAction>("ImportWhois1")->trigger();
    }
    std::string Status() const { return form_->StatusText().toStdString(); }
    std::string StoredText(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key)).text;
    }
    std::string ListedNames() {
        std::string names;
        for (int i = 0; i < RowCount(); ++i) {
            names += Shown(i, 0).toStdString() + "|";
        }
        return names;
    }
};

// The answer becomes a new document named after the query (made free in the category), after
// the open document's unsaved edit was stored; the server got the query line.
TEST_F(WhoisTest, AnswerBecomesANewDocumentOfTheSelectedCategory) {
    LoopbackServer server(Answer("Domain Name: EXAMPLE.COM\r\nRegistrar: Someone\r\n"));
    UseServer(server.Address());
    StoreRecords({{"Default Category_example.com", Record("example.com", "older")},
                  {"Default Category_Note", Record("Note", "note")}});
    StartActive();
    ASSERT_EQ(ListedNames(), "example.com|Note|");
    auto* memo = Find<QWidget>("MemoPad");
    memo->setFocus();
    QTest::keyClicks(memo, "edited ");

    ImportWhois("example.com");

    EXPECT_EQ(server.Request(), "example.com\r\n");
    EXPECT_EQ(StoredText("Default Category_example.com"), "edited older");
    EXPECT_EQ(StoredText("Default Category_example.com 1"),
              "Domain Name: EXAMPLE.COM\r\nRegistrar: Someone\r\n");
    EXPECT_EQ(Shown(List().currentIndex().row()), "example.com 1");
    EXPECT_EQ(Status(), "Document Saved.");
    EXPECT_TRUE(Find<QWidget>("TreeView1")->isEnabled());
    EXPECT_TRUE(messages_.Shown().empty());
}

// A failed query still stores an empty document named after it; the failure is shown after.
TEST_F(WhoisTest, FailedQueryStoresAnEmptyDocumentAndReportsTheError) {
    UseServer("127.0.0.1:" + std::to_string(netcomp::test::ClosedLoopbackPort()));
    StartActive();
    messages_.ExpectError("");

    ImportWhois("nobody.test");

    EXPECT_EQ(StoredText("Default Category_nobody.test"), "");
    EXPECT_EQ(Shown(List().currentIndex().row()), "nobody.test");
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_NE(messages_.Shown()[0].find("refused"), std::string::npos) << messages_.Shown()[0];
    EXPECT_TRUE(Find<QWidget>("TreeView1")->isEnabled());
}

// The answer is whatever the server sent: bytes that are not UTF-8 are read as Windows-1252,
// NULs, the editor's style codes and every other control character but tab and line ends
// (ESC, BEL, DEL, the C1 controls) are dropped.
TEST_F(WhoisTest, AnswerIsDecodedAndCleaned) {
    LoopbackServer server(
        Answer(std::string("caf\xE9 \x93q\x94\0\x02x\x02\x15y\x15\x1B[31m\x07\x7F\tz\r\n", 25)));
    UseServer(server.Address());
    StartActive();

    ImportWhois("cafe.test");

    EXPECT_EQ(StoredText("Default Category_cafe.test"),
              "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9Dxy[31m\tz\r\n");

    LoopbackServer utf8(
        Answer("a\xC2\x85"
               "b\xC2\xA0"
               "c\n"));
    UseServer(utf8.Address());
    ImportWhois("utf8.test");
    EXPECT_EQ(StoredText("Default Category_utf8.test"),
              "ab\xC2\xA0"
              "c\r\n");
}

// While the server is asked, the program runs `step` once the query has reached the server
// (from a timer, as a wait lets timers run, but no input).
void OnceAsked(const LoopbackServer& server, std::function<void()> step) {
    auto* poll = new QTimer();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &server, step] {
        if (!server.HasRequest()) return;
        poll->stop();
        poll->deleteLater();
        step();
    });
    poll->start();
}

// A close while the server is asked ends the query at once: the document named after it is
// stored empty, as for a failed query, no box is shown, and the window closes.
TEST_F(WhoisTest, ACloseDuringTheWaitEndsTheQueryAndTheProgram) {
    // Sends nothing until the test ends.
    LoopbackServer server([&](int) {
        while (!server.Stopping()) std::this_thread::sleep_for(5ms);
    });
    UseServer(server.Address());
    StartActive();
    OnceAsked(server, [this] { form_->close(); });
    ImportWhois("slow.test");
    EXPECT_TRUE(QTest::qWaitFor([this] { return closedCount_ == 1; }, 5000));
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(StoredText("Default Category_slow.test"), "");
    EXPECT_TRUE(messages_.Shown().empty());
}

// Esc ends the query as well; the status says it was cancelled, and the window stays.
TEST_F(WhoisTest, EscEndsTheQuery) {
    // Sends nothing until the test ends.
    LoopbackServer server([&](int) {
        while (!server.Stopping()) std::this_thread::sleep_for(5ms);
    });
    UseServer(server.Address());
    StartActive();
    OnceAsked(server, [this] { QTest::keyClick(form_.get(), Qt::Key_Escape); });
    ImportWhois("slow.test");
    EXPECT_EQ(StoredText("Default Category_slow.test"), "");
    EXPECT_EQ(Status(), "Operation has been canceled");
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(Find<QWidget>("TreeView1")->isEnabled());
}

// The name is made free when the answer is stored, not when the query starts: another
// program that stores a document of that name meanwhile keeps it.
TEST_F(WhoisTest, ADocumentStoredMeanwhileUnderTheNameIsKept) {
    std::atomic<bool> stored{false};
    LoopbackServer server([&](int connection) {
        while (!stored && !server.Stopping()) std::this_thread::sleep_for(1ms);
        LoopbackServer::SendAll(connection, "answer\r\n");
    });
    UseServer(server.Address());
    StartActive();
    OnceAsked(server, [&] {
        common::DocumentRepository other([] { return std::make_unique<store::TQDB>(); }, nullptr,
                                         locks_);
        other.SetFileName(DatabaseFile());
        other.Save("Default Category_race.test", Record("race.test", "the other's"));
        stored = true;
    });
    ImportWhois("race.test");
    EXPECT_EQ(StoredText("Default Category_race.test"), "the other's");
    EXPECT_EQ(StoredText("Default Category_race.test 1"), "answer\r\n");
    EXPECT_EQ(Shown(List().currentIndex().row()), "race.test 1");
}

// An answer beyond the cap keeps its first part, and the status says it was cut.
TEST_F(WhoisTest, AnAnswerBeyondTheCapKeepsItsFirstPart) {
    std::string answer;
    for (int line = 0; answer.size() < 5'000'000; ++line) {
        answer += "line " + std::to_string(line) + std::string(73, '.') + "\r\n";
    }
    LoopbackServer server(Answer(answer));
    UseServer(server.Address());
    StartActive();
    ImportWhois("big.test");
    const std::string stored = StoredText("Default Category_big.test");
    // The editor ends the text at the last whole line; the first part is all there.
    const std::string first = answer.substr(0, netcomp::TnkWhoIs::kMaxReply);
    EXPECT_TRUE(stored == first.substr(0, first.rfind("\r\n") + 2) || stored == first)
        << stored.size() << " bytes stored, ending " << stored.substr(stored.size() - 20);
    EXPECT_EQ(Status(), "The answer was cut after 1048576 bytes; the rest was not read.");
    EXPECT_TRUE(messages_.Shown().empty());
}

// The status texts of a query in their order, and no second query while one runs.
TEST_F(WhoisTest, StatusFollowsTheQueryAndASecondOneWaits) {
    const std::string reply(3000, 'r');
    LoopbackServer server(Answer(reply));
    common::IniFile settings(SettingsFile());
    settings.WriteString("Whois", "Server", server.Address());
    OrganizerNetwork network;
    std::vector<std::string> status;
    int asked = 0;
    StartActive();
    WhoisController::Window window;
    window.categories = &form_->CategoryState();
    window.documentsArea = &form_->DocumentsArea();
    TDocNameForm names;
    window.names = &names;
    ModalScript script({[&](QWidget& dialog) {
        ++asked;
        TypeQuery("example.com")(dialog);
    }});
    WhoisController whois(std::move(window), network, settings, nullptr);
    QObject::connect(&whois, &WhoisController::statusChanged, [&](const std::string& text) {
        status.push_back(text);
        // Started again while the query runs: nothing happens.
        if (text == "Sending query.") whois.ImportWhoisClick();
    });

    whois.ImportWhoisClick();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(StoredText("Default Category_example.com"), reply);
    // The server's close and the socket's own both say the connection is closed.
    status.erase(std::unique(status.begin(), status.end()), status.end());
    ASSERT_GE(status.size(), 4u);
    EXPECT_EQ(status[0], "Opening connection.");
    EXPECT_EQ(status[1], "Sending query.");
    for (std::size_t i = 2; i + 2 < status.size(); ++i) {
        EXPECT_TRUE(status[i].ends_with(" bytes received.")) << status[i];
    }
    EXPECT_EQ(status[status.size() - 2], "3000 bytes received.");
    EXPECT_EQ(status.back(), "Connection closed.");
    EXPECT_FALSE(whois.Running());
}

// ---- Dialling

class DialTest : public OrganizerTest {
  protected:
    void SetDialer(int port, int command, bool confirm) {
        common::IniFile settings(SettingsFile());
        settings.WriteInteger("Dialer", "Port", port);
        settings.WriteInteger("Dialer", "Command", command);
        settings.WriteBool("Dialer", "Confirm", confirm);
        settings.WriteString("Dialer", "COM" + std::to_string(port + 1), modem_.Path());
    }
    std::string Status() const { return form_->StatusText().toStdString(); }
    FakeModem modem_;
};

TEST_F(DialTest, NumberOfAPhoneHotSpotIsDialledWithTheSettings) {
    struct Case {
        std::string span;
        int command;
        std::string wire;
    };
    const Case cases[] = {
        {"#:5551234", 0, "ATDT5551234\r\nATH\r\n"},
        {"#:5551234", 1, "ATDP5551234\r\nATH\r\n"},
        // A command typed into the settings that is neither: tones.
        {"#:5551234", 7, "ATDT5551234\r\nATH\r\n"},
        // Style codes and the blanks after the number are no part of it; a second ":" ends it.
        {"#:\x02"
         "555 1234\x02   ",
         0, "ATDT555 1234\r\nATH\r\n"},
        {"#:555:ext 12", 0, "ATDT555\r\nATH\r\n"},
    };
    StartActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        SetDialer(1, c.command, false);
        messages_.ExpectInform("Pick up phone");
        form_->WhoisArea().DialNumber(c.span);
        EXPECT_EQ(modem_.Drain(), c.wire);
        EXPECT_EQ(Status(), "OK");
    }
}

// The way a user dials: a click on the number in the open document.
TEST_F(DialTest, AClickOnANumberInTheEditorDialsIt) {
    StoreRecords({{"Work_Call", Record("Call", "call #:5551234 today")}});
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    SetDialer(0, 0, false);
    StartActive();
    auto& memo = *Find<MemoEdit>("MemoPad");
    ASSERT_EQ(memo.Text(), "call #:5551234 today");
    memo.Highlighter().rehighlight();
    QTextCursor at(memo.document());
    at.setPosition(9);
    messages_.ExpectInform("Pick up phone");
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, memo.cursorRect(at).center());
    for (int i = 0; i < 5; ++i) QTest::qWait(5);
    EXPECT_EQ(modem_.Drain(), "ATDT5551234\r\nATH\r\n");
    EXPECT_EQ(Status(), "OK");
}

TEST_F(DialTest, ConfirmationAndTextsThatAreNoNumber) {
    SetDialer(0, 0, true);
    StartActive();
    // Declined: the status shows the number, the modem gets nothing.
    messages_.ExpectAsk(platform::BoxKind::kConfirmation,
                        "About to dial the number 5551234. Are you sure?", platform::Answer::kNo);
    form_->WhoisArea().DialNumber("#:5551234");
    EXPECT_EQ(Status(), "5551234");
    // The first ":" must be the second character.
    form_->WhoisArea().DialNumber("5551234");
    form_->WhoisArea().DialNumber("##:5551234");
    EXPECT_EQ(modem_.Drain(), "");

    common::IniFile(SettingsFile()).WriteString("Dialer", "COM1", "/nonexistent/port");
    messages_.ExpectAsk(platform::BoxKind::kConfirmation, "", platform::Answer::kYes);
    messages_.ExpectError("Unable to open COM1");
    form_->WhoisArea().DialNumber("#:1");
    EXPECT_EQ(Status(), "COMOPENERROR");
}

}  // namespace
}  // namespace organizer_testing
