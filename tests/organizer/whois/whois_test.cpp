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
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            names += List().topLevelItem(i)->text(0).toStdString() + "|";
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
    EXPECT_EQ(List().currentItem()->text(0), "example.com 1");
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
    EXPECT_EQ(List().currentItem()->text(0), "nobody.test");
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_NE(messages_.Shown()[0].find("refused"), std::string::npos) << messages_.Shown()[0];
    EXPECT_TRUE(Find<QWidget>("TreeView1")->isEnabled());
}

// The answer is whatever the server sent: bytes that are not UTF-8 are read as Windows-1252,
// NULs and the editor's style codes are dropped.
TEST_F(WhoisTest, AnswerIsDecodedAndCleaned) {
    LoopbackServer server(Answer(std::string("caf\xE9 \x93q\x94\0\x02x\x02\x15y\x15\r\n", 17)));
    UseServer(server.Address());
    StartActive();

    ImportWhois("cafe.test");

    EXPECT_EQ(StoredText("Default Category_cafe.test"),
              "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9Dxy\r\n");
}

// The status texts of a query in their order, and no second query while one runs.
TEST_F(WhoisTest, StatusFollowsTheQueryAndASecondOneWaits) {
    const std::string reply(3000, 'r');
    LoopbackServer server(Answer(reply));
    common::IniFile settings(SettingsFile());
    settings.WriteString("Whois", "Server", server.Address());
    OrganizerNetwork network;
    std::vector<std::string> status;
    std::vector<std::string> stored;
    int asked = 0;
    WhoisController* controller = nullptr;
    WhoisController::Window window;
    window.categorySelected = [] { return true; };
    window.saveModified = [] {};
    window.askName = [&](const QString&) {
        ++asked;
        return std::optional<std::string>("example.com");
    };
    window.freeName = [](const std::string& name) { return name + " 1"; };
    window.clearEditor = [] {};
    window.lock = [](bool) {};
    window.addDocument = [&](const std::string& name, const std::string& text) {
        stored = {name, text};
    };
    window.status = [&](const std::string& text) {
        status.push_back(text);
        // Started again while the query runs: nothing happens.
        if (text == "Sending query.") controller->ImportWhoisClick();
    };
    window.checkEnabled = [] {};
    WhoisController whois(std::move(window), network, settings, nullptr);
    controller = &whois;

    whois.ImportWhoisClick();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stored, (std::vector<std::string>{"example.com 1", reply}));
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
        form_->Dialnumber(c.span);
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
    form_->Dialnumber("#:5551234");
    EXPECT_EQ(Status(), "5551234");
    // The first ":" must be the second character.
    form_->Dialnumber("5551234");
    form_->Dialnumber("##:5551234");
    EXPECT_EQ(modem_.Drain(), "");

    common::IniFile(SettingsFile()).WriteString("Dialer", "COM1", "/nonexistent/port");
    messages_.ExpectAsk(platform::BoxKind::kConfirmation, "", platform::Answer::kYes);
    messages_.ExpectError("Unable to open COM1");
    form_->Dialnumber("#:1");
    EXPECT_EQ(Status(), "COMOPENERROR");
}

}  // namespace
}  // namespace organizer_testing
