// Mailing documents: the e-mail dialog against a real mail server on 127.0.0.1, and handing a
// document to the desktop's mail program through the real xdg-email, whose hook keeps the URI.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/ini_file.h"
#include "common/link_store.h"
#include "netcomp/mail_sink.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/mail/desktop_mail.h"
#include "organizer/mail/email_doc_form.h"
#include "organizer/mail/mail_recipients.h"

namespace organizer_testing {
namespace {

using netcomp::test::MailSink;

const char kNote[] = "Default Category_Note";

class MailTest : public OrganizerTest {
  protected:
    MailTest() {
        StoreRecords({{kNote, Record("Note", "line \x02one\x02\r\n.\r\n.hidden")},
                      {"Default Category_Other", Record("Other", "other")}});
        common::LinkRepository links = OtherLinks();
        for (const auto& [link, name] : {std::pair{"A@Example.com", "Ann"},
                                         {"ba@example.com", "Bob"},
                                         {"www.site.com", "Site"}}) {
            links.Store(link, {name, {}});
        }
    }

    void UseServer(int port, const std::string& host = "127.0.0.1") {
        common::IniFile settings(SettingsFile());
        settings.WriteString("EMail", "Server", host);
        settings.WriteString("EMail", "Id", "me@example.com");
        settings.WriteString("EMail", "Port", std::to_string(port));
    }

    template <typename T>
    static T& In(QWidget& dialog, const char* name) {
        T* found = dialog.findChild<T*>(name);
        if (found == nullptr) throw std::runtime_error(std::string("no ") + name);
        return *found;
    }
    static QString Status(QWidget& dialog) { return In<QLabel>(dialog, "StatusPanel0").text(); }

    // Types the To text, sends, and waits for the exchange to end.
    static void Send(QWidget& dialog, const QString& to) {
        QLineEdit& edit = In<QLineEdit>(dialog, "ToEdit");
        edit.clear();
        QTest::keyClicks(&edit, to);
        QTest::mouseClick(&In<QToolButton>(dialog, "SendBtn"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return Status(dialog) == "Connection closed. Done." ||
                       Status(dialog).startsWith("Request Error");
            },
            20000));
    }

    // Runs the steps in the e-mail dialog opened from the menu, then closes it.
    void InEmailDialog(std::function<void(QWidget&)> steps) {
        ModalScript script({[steps](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "E-Mail Document");
            steps(dialog);
            dialog.close();
        }});
        Find<QAction>("EmailDoc1")->trigger();
    }
};

// Two addresses ticked in the list (one unticked and ticked again) reach the server as two
// recipients; the body goes out dot-stuffed, without style codes, and no login is tried.
TEST_F(MailTest, DocumentReachesTwoPickedRecipients) {
    MailSink sink;
    UseServer(sink.Port());
    StartActive();
    InEmailDialog([](QWidget& dialog) {
        QLineEdit& to = In<QLineEdit>(dialog, "ToEdit");
        EXPECT_FALSE(In<QToolButton>(dialog, "SendBtn").isEnabled());
        QTest::mouseClick(&In<QToolButton>(dialog, "OpenToListBtn"), Qt::LeftButton);
        QListWidget& list = In<QListWidget>(dialog, "EmailCheckBox");
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text(), "a@example.com; Ann");
        list.item(0)->setCheckState(Qt::Checked);
        list.item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(to.text(), "a@example.com; ba@example.com");
        // Unticking removes that entry only, not the text inside the other address.
        list.item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(to.text(), "ba@example.com");
        list.item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(In<QToolButton>(dialog, "SendBtn").isEnabled());
        EXPECT_EQ(In<QLineEdit>(dialog, "SubjectLine").text(), "Note");
        Send(dialog, to.text());
        EXPECT_EQ(Status(dialog), "Connection closed. Done.");
    });

    EXPECT_EQ(sink.Message(1, "envelope"), "me@example.com\nba@example.com\na@example.com\n");
    EXPECT_EQ(sink.Message(1, "subject"), "Note");
    EXPECT_EQ(sink.Message(1, "body"), "line one\r\n.\r\n.hidden\r\n");
    EXPECT_NE(sink.Message(1, "eml").find("To: ba@example.com,a@example.com\r\n"),
              std::string::npos);
    const std::string wire = sink.Wire();
    EXPECT_NE(wire.find("\r\n..\r\n..hidden\r\n"), std::string::npos);
    EXPECT_EQ(wire.find("AUTH"), std::string::npos);
    EXPECT_EQ(wire.find("PW"), std::string::npos);
}

// The server refuses an empty and a rejected recipient: the status shows the request's
// error, and nothing is delivered.
TEST_F(MailTest, RefusedRecipientsShowTheRequestError) {
    MailSink sink;
    UseServer(sink.Port());
    StartActive();
    InEmailDialog([](QWidget& dialog) {
        Send(dialog, "a@example.com;");
        EXPECT_EQ(Status(dialog), "Request Error... Rq=8 Error=501");
        Send(dialog, "a@example.com; refused@example.com");
        EXPECT_EQ(Status(dialog), "Request Error... Rq=8 Error=550");
    });
    EXPECT_FALSE(sink.HasMessage(1));
    EXPECT_NE(sink.Wire().find("QUIT\r\n"), std::string::npos);
}

// What can be mended in the dialog is reported there before anything is sent.
TEST_F(MailTest, MissingHostAndControlCharactersAreRefusedBeforeSending) {
    MailSink sink;
    UseServer(sink.Port(), " ");
    StartActive();
    messages_.ExpectShow("You must specify an SMTP host in the Options screen.");
    InEmailDialog([](QWidget& dialog) {
        In<QLineEdit>(dialog, "ToEdit").setText("a@example.com");
        QTest::mouseClick(&In<QToolButton>(dialog, "SendBtn"), Qt::LeftButton);
    });
    UseServer(sink.Port());
    messages_.ExpectShow("");
    InEmailDialog([](QWidget& dialog) {
        In<QLineEdit>(dialog, "ToEdit").setText("a@example.com\tRCPT TO:<b@example.com>");
        QTest::mouseClick(&In<QToolButton>(dialog, "SendBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(sink.Wire(), "");
}

// An address that is not the address alone, or not ASCII, never reaches the server: the
// dialog refuses it before connecting. The sender's address from the settings as well.
TEST_F(MailTest, AddressesThatAreNotPlainAsciiAreRefusedBeforeConnecting) {
    MailSink sink;
    UseServer(sink.Port());
    StartActive();
    const std::string form = " must be a plain address, without \"<\", \">\" or blanks.";
    const std::string ascii = " must be written in ASCII characters only.";
    const std::pair<std::string, std::string> cases[] = {
        {"x@example.com> NOTIFY=NEVER", "A recipient's address" + form},
        {"a@example.com; <b@example.com>", "A recipient's address" + form},
        {"x y@example.com", "A recipient's address" + form},
        {"j\xC3\xB6rg@example.com", "A recipient's address" + ascii},
    };
    for (const auto& [to, refusal] : cases) {
        SCOPED_TRACE(to);
        messages_.ExpectShow(refusal);
        InEmailDialog([&to](QWidget& dialog) {
            In<QLineEdit>(dialog, "ToEdit").setText(QString::fromStdString(to));
            QTest::mouseClick(&In<QToolButton>(dialog, "SendBtn"), Qt::LeftButton);
        });
    }
    common::IniFile(SettingsFile()).WriteString("EMail", "Id", "me@example.com> RET=HDRS");
    messages_.ExpectShow("The sender's address" + form);
    InEmailDialog([](QWidget& dialog) {
        In<QLineEdit>(dialog, "ToEdit").setText("a@example.com");
        QTest::mouseClick(&In<QToolButton>(dialog, "SendBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(sink.Wire(), "");

    common::IniFile(SettingsFile()).WriteString("EMail", "Id", "me@example.com");
    InEmailDialog([](QWidget& dialog) { Send(dialog, "a@example.com"); });
    EXPECT_EQ(sink.Message(1, "envelope"), "me@example.com\na@example.com\n");
}

// Counts the ticks of short-interval timers while it lives: work that wakes the program up
// every few milliseconds whether or not anything happens.
class FastTimerTicks : public QObject {
  public:
    FastTimerTicks() { QCoreApplication::instance()->installEventFilter(this); }
    ~FastTimerTicks() override { QCoreApplication::instance()->removeEventFilter(this); }
    int ticks = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* timer = qobject_cast<QTimer*>(watched);
        if (event->type() == QEvent::Timer && timer != nullptr && timer->interval() < 100) {
            ++ticks;
        }
        return false;
    }
};

// While the dialog is open and nothing is sent, nothing wakes the program up: the mail
// client's replies are waited for through the sockets' own notifications.
TEST_F(MailTest, AnIdleDialogWakesNothingUp) {
    MailSink sink;
    UseServer(sink.Port());
    StartActive();
    InEmailDialog([](QWidget& dialog) {
        {
            FastTimerTicks idle;
            QTest::qWait(300);
            EXPECT_EQ(idle.ticks, 0);
        }
        Send(dialog, "a@example.com");
        EXPECT_EQ(Status(dialog), "Connection closed. Done.");
        FastTimerTicks after;
        QTest::qWait(300);
        EXPECT_EQ(after.ticks, 0);
    });
    EXPECT_TRUE(sink.HasMessage(1));
}

// With several rows selected the body is their stored texts, each on lines of its own.
TEST_F(MailTest, SeveralSelectedDocumentsAreJoined) {
    StartActive();
    List().selectAll();
    QApplication::processEvents();
    InEmailDialog([](QWidget& dialog) {
        EXPECT_EQ(In<QPlainTextEdit>(dialog, "DocToEmail").toPlainText().toStdString(),
                  "line \x02one\x02\n.\n.hidden\nother");
    });
}

TEST(MailRecipientsTest, ToTextGivesRecipientsAndHeader) {
    EXPECT_EQ(RecipientsOf("  "), std::vector<std::string>{});
    EXPECT_EQ(RecipientsOf(" a@x ; b@y ;"), (std::vector<std::string>{"a@x", "b@y", ""}));
    EXPECT_EQ(RecipientsOf("a@x, b@y"), std::vector<std::string>{"a@x, b@y"});
    EXPECT_EQ(ToHeaderOf("a@x; b@y"), "a@x,b@y");
    EXPECT_EQ(WithoutAddress("xa@b.c; A@B.C; a@b.cd", "a@b.c"), "xa@b.c; a@b.cd");
    EXPECT_EQ(BodyLines(""), std::vector<std::string>{});
    EXPECT_EQ(BodyLines("a\r\n\r\nb\n"), (std::vector<std::string>{"a", "", "b"}));
}

// ---- The desktop's mail program

// The real xdg-email runs; a hook first on the PATH stands in for the mail program it would
// start, and keeps the mailto URI it is given.
class DesktopMailTest : public MailTest {
  protected:
    DesktopMailTest() : oldPath_(qgetenv("PATH")) {
        std::filesystem::create_directories(Bin());
        qputenv("PATH", QByteArray::fromStdString(Bin()) + ":" + oldPath_);
    }
    ~DesktopMailTest() override { qputenv("PATH", oldPath_); }

    std::string Bin() const { return dir_.File("bin"); }
    std::string RecordFile() const { return dir_.File("mailed.txt"); }
    // The hook xdg-email hands the URI to; it ends with `code`.
    void InstallHook(int code) {
        const std::string script = Bin() + "/xdg-email-hook.sh";
        WriteFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + RecordFile() + "'\nexit " +
                              std::to_string(code) + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // What opening the Send to menu does: its items are enabled for what is there now.
    void OpenMenus() { emit Find<QMenu>("SendTo1")->aboutToShow(); }
    void Mail() {
        std::filesystem::remove(RecordFile());
        OpenMenus();
        QAction& item = *Find<QAction>("MAPIEMailto1");
        ASSERT_TRUE(item.isEnabled());
        item.trigger();
    }
    // The URI's field of that name, percent-decoded.
    static std::string Field(const std::string& uri, const std::string& name) {
        const std::size_t query = uri.find('?');
        std::size_t at = uri.find(name + "=", query);
        if (at == std::string::npos) return "<none>";
        at += name.size() + 1;
        const std::string value = uri.substr(at, uri.find('&', at) - at);
        return QByteArray::fromPercentEncoding(QByteArray::fromStdString(value)).toStdString();
    }

    QByteArray oldPath_;
};

// Whatever the text holds reaches the mail program as it is: backslash sequences that a
// shell's echo would take, line ends (as LF), URI delimiters, letters beyond ASCII, nothing.
TEST_F(DesktopMailTest, TheDocumentReachesTheComposeWindowAsItIs) {
    InstallHook(0);
    common::IniFile(SettingsFile()).WriteString("EMail", "MapiTo", "friend@example.com");
    StartActive();
    struct Case {
        std::string text;
        std::string body;
    };
    const Case cases[] = {
        {"C:\\temp\\new\\cab \\c end", "C:\\temp\\new\\cab \\c end\n"},
        {"one\r\ntwo\r\n\r\nthree", "one\ntwo\n\nthree\n"},
        {"", ""},
        {"a&b?c=d#e%41+f", "a&b?c=d#e%41+f\n"},
        {"caf\xC3\xA9 \xE2\x98\x95 \x02"
         "bold\x02",
         "caf\xC3\xA9 \xE2\x98\x95 bold\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Find<MemoEdit>("MemoPad")->SetText(c.text);
        Mail();
        const std::string uri = ReadFile(RecordFile());
        EXPECT_TRUE(uri.starts_with("mailto:friend@example.com?")) << uri;
        EXPECT_EQ(Field(uri, "subject"), "Note Sent from Corrim Vesk Organizer. ");
        EXPECT_EQ(Field(uri, "body"), c.body);
        EXPECT_EQ(uri.find_first_of("\\ \r\n"), std::string::npos) << uri;
    }
    EXPECT_TRUE(messages_.Shown().empty());
}

// The URI is xdg-email's one argument, which Linux passes only up to its limit: a document
// just within it reaches the mail program whole; one byte more is refused before anything
// starts, with the size, the cause and the command that sends it.
TEST_F(DesktopMailTest, ADocumentTooLongForOneProgramArgumentIsRefusedWithItsCause) {
    InstallHook(0);
    common::IniFile(SettingsFile()).WriteString("EMail", "MapiTo", "friend@example.com");
    StartActive();
    Find<MemoEdit>("MemoPad")->SetText("");
    Mail();
    // A text of n letters adds them and its line end ("%0A") to the URI of an empty one.
    const std::size_t empty = ReadFile(RecordFile()).size();
    const std::size_t limit = kLongestProgramArgument;
    struct Case {
        std::size_t uriBytes;
        bool handedOver;
    };
    for (const Case c : {Case{limit - 1, true}, Case{limit, false}, Case{limit + 4096, false}}) {
        SCOPED_TRACE(c.uriBytes);
        const std::string text(c.uriBytes - empty - 3, 'a');
        Find<MemoEdit>("MemoPad")->SetText(text);
        if (!c.handedOver) {
            messages_.ExpectError(
                "The document is too long to hand to the desktop's mail program: as a mailto "
                "link it takes " +
                QLocale(QLocale::English).toString(qulonglong(c.uriBytes)).toStdString() +
                " bytes, and a program can be given at most 131,071 bytes in one argument. "
                "\"Internal E-Mail to...\" sends it by SMTP.");
        }
        Mail();
        EXPECT_TRUE(messages_.Done());
        if (c.handedOver) {
            const std::string uri = ReadFile(RecordFile());
            EXPECT_EQ(uri.size(), c.uriBytes);
            EXPECT_EQ(Field(uri, "body"), text + "\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(RecordFile()));
        }
    }
}

// A preset recipient that is not one plain address is refused before anything starts; so is
// a mail the program could not take.
TEST_F(DesktopMailTest, FailureIsReportedAndAMissingProgramDisablesTheCommand) {
    InstallHook(0);
    StartActive();
    for (const char* to : {"x@example.com?attach=/etc/hostname", "a@example.com&cc=b@example.com",
                           "a@example.com b@example.com", "a@example.com\tx", "-x@example.com"}) {
        SCOPED_TRACE(to);
        common::IniFile(SettingsFile()).WriteString("EMail", "MapiTo", to);
        messages_.ExpectError("Mapi Error sending mail.");
        Mail();
        EXPECT_FALSE(std::filesystem::exists(RecordFile()));
    }
    common::IniFile(SettingsFile()).WriteString("EMail", "MapiTo", "");
    InstallHook(3);
    messages_.ExpectError("Mapi Error sending mail.");
    Mail();
    EXPECT_TRUE(ReadFile(RecordFile()).starts_with("mailto:?subject="));

    qputenv("PATH", QByteArray::fromStdString(Bin()));
    OpenMenus();
    EXPECT_FALSE(Find<QAction>("MAPIEMailto1")->isEnabled());
}

}  // namespace
}  // namespace organizer_testing
