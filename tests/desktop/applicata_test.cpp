/*
 * Exercises the component that puts a program's settings onto the application and limits how many
 * instances run. A start takes a slot in a meeting folder; an extra start can send its parameters
 * and a restore request over a local socket to the instance already there, where they arrive as
 * macros and fire events. Each test has its own folder, and RunningInstance plays the earlier
 * process inside this one, so its side of the talk needs the event loop to run.
 */
#include "desktop/applicata.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPixmap>
#include <QStyle>
#include <QToolTip>
#include <QWidget>
#include <filesystem>

#include "../common/temp_dir.h"
#include "../platform/scripted_messages.h"
#include "bytes_literal.h"
#include "desktop/duplicate_error.h"
#include "desktop/instance_slot.h"
#include "platform/application.h"
#include "wait_until.h"

namespace desktop {
namespace {

using Lines = std::vector<std::string>;

// The application must exist before a test runs. It is shared by the tests, so what one sets on it
// stays for the next.
platform::Application& App() {
    return *platform::Application::Instance();
}

class ApplicataTest : public ::testing::Test {
  protected:
    // The folder text ends in a slash. Being temporary, it keeps the tests away from instances of
    // other tests or of a program in use.
    TApplicata::Meeting Meeting() const { return {dir_.path() + "/", ::geteuid()}; }

    TempDir dir_;
};

TEST_F(ApplicataTest, StartsWithTheDocumentedDefaults) {
    TApplicata applicata(App(), Meeting());
    EXPECT_EQ(applicata.Hint(), "");
    EXPECT_EQ(applicata.HintColor(), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(applicata.HintPause(), 800);
    EXPECT_TRUE(applicata.ShowHint());
    EXPECT_EQ(applicata.InstanceCount(), 0);
    EXPECT_EQ(applicata.AllowedInstances(), 1);
    EXPECT_EQ(applicata.ParamPassing(), TParamPassing::ppOneTurn);
    EXPECT_EQ(applicata.FoundAction(), TFoundAction::faRestoreAndQuit);
    ASSERT_EQ(applicata.ProgramID().size(), 10u);
    // The default ID is checked by its form alone: ten letters from A to X.
    for (char c : applicata.ProgramID()) EXPECT_TRUE(c >= 'A' && c <= 'X') << c;
}

TEST_F(ApplicataTest, OneComponentPerProcess) {
    {
        // The first component must be alive while the second is tried; the braces end its life
        // before the third is made.
        TApplicata first(App(), Meeting());
        try {
            TApplicata second(App(), Meeting());
            FAIL() << "a second component was made";
        } catch (const TDuplicateError& error) {
            EXPECT_STREQ(error.what(), "You can have only one TApplicata component in a project");
        }
    }
    // The failed one did not leave the process blocked, nor did the first once gone.
    EXPECT_NO_THROW(TApplicata again(App(), Meeting()));
}

TEST_F(ApplicataTest, SettingsGoOntoTheApplication) {
    TApplicata applicata(App(), Meeting());
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    applicata.SetTitle("Corrim Vesk Organizer");
    applicata.SetHint("Corrim Vesk Organizer");
    applicata.SetHelpFile("corrim.hlp");
    applicata.SetShowHint(false);
    applicata.SetHintPause(1234);
    applicata.SetIcon(QIcon(picture));
    applicata.ApplySettings();
    EXPECT_EQ(App().Title(), "Corrim Vesk Organizer");
    EXPECT_EQ(App().HelpFile(), "corrim.hlp");
    EXPECT_FALSE(App().ShowHints());
    EXPECT_EQ(App().property("hint").toString(), "Corrim Vesk Organizer");
    // The test never sets a colour, so this is the component's default reaching the tooltips.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1234);
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    // Empty texts clear; an empty hint leaves the application's alone.
    applicata.SetTitle("");
    applicata.SetHelpFile("");
    applicata.SetHint("");
    applicata.SetShowHint(true);
    applicata.ApplySettings();
    EXPECT_EQ(App().Title(), "");
    EXPECT_EQ(App().HelpFile(), "");
    EXPECT_TRUE(App().ShowHints());
    EXPECT_EQ(App().property("hint").toString(), "Corrim Vesk Organizer");
}

TEST_F(ApplicataTest, HandedOverMacrosFireTheMatchingEvent) {
    // The first line of a macro is its name, the others are its parameters.
    struct Case {
        Lines macro;
        std::vector<Lines> params;  // OnParams calls
        Lines param;                // OnParam calls
    };
    // PARAMS makes one call with the whole list, even an empty one; PARAM makes one call for each
    // parameter. Names match exactly, so "params" and "PARAMSX" fire nothing, and neither does an
    // empty macro.
    const Case cases[] = {
        {{"PARAMS", "a", "b"}, {{"a", "b"}}, {}},
        {{"PARAM", "a", "b"}, {}, {"a", "b"}},
        {{"PARAMS"}, {{}}, {}},
        {{"params", "a"}, {}, {}},
        {{"PARAMSX", "a"}, {}, {}},
        {{}, {}, {}},
    };
    TApplicata applicata(App(), Meeting());
    std::vector<Lines> params;
    Lines param;
    applicata.OnParams = [&](TApplicata&, const Lines& list) { params.push_back(list); };
    applicata.OnParam = [&](TApplicata&, const std::string& one) { param.push_back(one); };
    for (const Case& c : cases) {
        // The handlers append to lists shared by all rows.
        params.clear();
        param.clear();
        applicata.ExecuteMacro(c.macro);
        EXPECT_EQ(params, c.params) << (c.macro.empty() ? "" : c.macro[0]);
        EXPECT_EQ(param, c.param) << (c.macro.empty() ? "" : c.macro[0]);
    }
}

TEST_F(ApplicataTest, AnExceptionFromAnEventGoesToTheErrorBox) {
    platform::ScriptedMessages boxes;
    App().SetMessages(&boxes);
    boxes.ExpectError("Disk full");
    TApplicata applicata(App(), Meeting());
    applicata.OnParams = [](TApplicata&, const Lines&) { throw std::runtime_error("Disk full"); };
    applicata.ExecuteMacro({"PARAMS", "a"});
    // boxes ends with this test while the application lives on, so its pointer has to be taken
    // back.
    App().SetMessages(nullptr);
}

TEST_F(ApplicataTest, RestoreBringsAMinimisedMainWindowBack) {
    TApplicata applicata(App(), Meeting());
    QWidget window;
    window.show();
    window.showMinimized();
    // The window changes state through events, so the test waits; without a window that is really
    // minimised the restore would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return window.isMinimized(); }));
    applicata.SetMainWindow(&window);
    applicata.ExecuteMacro({"RESTORE"});
    EXPECT_TRUE(WaitUntil([&] { return !window.isMinimized() && window.isVisible(); }));
}

TEST_F(ApplicataTest, AFirstStartServesItsSlot) {
    TApplicata applicata(App(), Meeting());
    applicata.SetProgramID("FIRSTSTART");
    // True tells the caller to go on running.
    EXPECT_TRUE(applicata.Start({"ignored"}));
    EXPECT_EQ(applicata.InstanceCount(), 1);
    EXPECT_TRUE(applicata.Serving());
}

// A meeting place whose socket path is too long to listen on: the instance still runs, says so,
// and gives its slot up, so that later starts are not sent to an instance that never answers.
TEST_F(ApplicataTest, AnInstanceThatCannotListenGivesItsSlotUp) {
    // 120 letters are allowed for a folder name but exceed what a Unix socket address can hold, so
    // the slot can be taken while listening fails.
    const std::string folder = dir_.path() + "/" + std::string(120, 'm') + "/";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    TApplicata applicata(App(), {folder, ::geteuid()});
    applicata.SetProgramID("NOSOCKET");
    EXPECT_TRUE(applicata.Start({}));
    EXPECT_FALSE(applicata.Serving());
    EXPECT_EQ(applicata.InstanceCount(), 1);
    InstanceSlot later(folder, ProgramKey("NOSOCKET"));
    // applicata still exists here, so this succeeds only because the slot was given up and not
    // because its owner is gone.
    EXPECT_TRUE(later.TryAcquire(0, 1));
}

// Stands for a running instance of another process: holds slot 0 and records the bytes of
// every connection.
class RunningInstance {
  public:
    // Folder and ID must be those of the component under test, as slot and socket path are both
    // derived from them.
    RunningInstance(const std::string& folder, const std::string& id)
        : slot_(folder, ProgramKey(id)) {
        slot_.TryAcquire(0, 1);
        // A socket file left at this path would make listen() fail.
        QLocalServer::removeServer(QString::fromStdString(slot_.SocketPath(0)));
        server_.listen(QString::fromStdString(slot_.SocketPath(0)));
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            QLocalSocket* socket = server_.nextPendingConnection();
            ++connections_;
            QObject::connect(socket, &QLocalSocket::readyRead,
                             [this, socket] { bytes_ += socket->readAll(); });
            QObject::connect(socket, &QLocalSocket::disconnected, [this, socket] {
                // Takes what is still unread before counting the connection as finished, so once
                // finished_ has gone up bytes_ is complete.
                bytes_ += socket->readAll();
                ++finished_;
                // The socket is still sending its signal here, so it may not be deleted at once.
                socket->deleteLater();
            });
        });
    }

    int connections_ = 0;
    int finished_ = 0;
    QByteArray bytes_;

  private:
    InstanceSlot slot_;
    // As the last member it is destroyed first, while the counters and bytes its handlers write to
    // still exist.
    QLocalServer server_;
};

TEST_F(ApplicataTest, AnExtraInstanceHandsOverAsItsSettingsSay) {
    struct Case {
        TFoundAction action;
        TParamPassing passing;
        Lines parameters;
        bool goesOn;
        QByteArray sent;  // empty: no connection at all
    };
    // On the wire each line of a macro ends in CR LF and a zero byte closes the macro. Parameters
    // go before RESTORE, and without parameters no PARAMS is sent at all; faQuit then has nothing
    // to say and makes no connection. With faRestore and faNone the extra instance goes on
    // running.
    const Case cases[] = {
        {TFoundAction::faRestoreAndQuit,
         TParamPassing::ppOneTurn,
         {"a", "b"},
         false,
         Bytes("PARAMS\r\na\r\nb\r\n\0RESTORE\r\n\0")},
        {TFoundAction::faRestoreAndQuit,
         TParamPassing::ppSeparate,
         {"a", "b"},
         false,
         Bytes("PARAM\r\na\r\nb\r\n\0RESTORE\r\n\0")},
        {TFoundAction::faRestoreAndQuit,
         TParamPassing::ppOneTurn,
         {},
         false,
         Bytes("RESTORE\r\n\0")},
        {TFoundAction::faQuit, TParamPassing::ppOneTurn, {"a"}, false, Bytes("PARAMS\r\na\r\n\0")},
        {TFoundAction::faQuit, TParamPassing::ppOneTurn, {}, false, {}},
        {TFoundAction::faRestore, TParamPassing::ppOneTurn, {}, true, Bytes("RESTORE\r\n\0")},
        {TFoundAction::faNone, TParamPassing::ppOneTurn, {}, true, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // An ID for each row gives it a slot and socket of its own.
        std::string id = "EXTRA" + std::to_string(n++);
        // Has to hold the slot and listen before Start(), or the component would count itself as
        // the first.
        RunningInstance running(dir_.path() + "/", id);
        TApplicata applicata(App(), Meeting());
        applicata.SetProgramID(id);
        applicata.SetFoundAction(c.action);
        applicata.SetParamPassing(c.passing);
        int secondInstance = 0;
        applicata.OnSecondInstance = [&](TApplicata&) { ++secondInstance; };

        EXPECT_EQ(applicata.Start(c.parameters), c.goesOn);
        EXPECT_EQ(applicata.InstanceCount(), 2);
        // The event fires whatever the action is, also with faNone.
        EXPECT_EQ(secondInstance, 1);
        // An extra instance that goes on takes hand-overs too.
        EXPECT_EQ(applicata.Serving(), c.goesOn);
        if (c.sent.isEmpty()) {
            // Nothing is expected, so the result is ignored; the short wait gives an unwanted
            // connection time to show up.
            WaitUntil([&] { return running.connections_ > 0; }, 100);
            EXPECT_EQ(running.connections_, 0);
        } else {
            // Both macros must come over a single connection, since the bytes are compared as soon
            // as the first one has closed.
            ASSERT_TRUE(WaitUntil([&] { return running.finished_ == 1; }));
            EXPECT_EQ(running.bytes_, c.sent);
        }
    }
}

TEST_F(ApplicataTest, AllowedInstancesMoveTheLimit) {
    RunningInstance running(dir_.path() + "/", "TWOALLOWED");
    TApplicata applicata(App(), Meeting());
    applicata.SetProgramID("TWOALLOWED");
    // With a limit of two this start is no extra instance: it goes on and serves, and its
    // parameter "a" is not handed over.
    applicata.SetAllowedInstances(2);
    EXPECT_TRUE(applicata.Start({"a"}));
    EXPECT_EQ(applicata.InstanceCount(), 2);
    EXPECT_TRUE(applicata.Serving());
    WaitUntil([&] { return running.connections_ > 0; }, 100);
    EXPECT_EQ(running.connections_, 0);
}

}  // namespace
}  // namespace desktop
