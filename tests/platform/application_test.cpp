#include "platform/application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QHelpEvent>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "scripted_messages.h"

namespace platform {
namespace {

// Puts scripted boxes in place of the real ones for one test.
class ApplicationTest : public ::testing::Test {
  protected:
    ApplicationTest() : app_(*Application::Instance()) { app_.SetMessages(&boxes_); }
    ~ApplicationTest() override {
        app_.SetMessages(nullptr);
        app_.SetCloseHandler(nullptr);
        app_.SetShowHints(true);
    }

    Application& app_;
    ScriptedMessages boxes_;
};

TEST_F(ApplicationTest, GuardShowsTheExceptionAndGoesOn) {
    boxes_.ExpectError("Invalid tree view format");
    EXPECT_FALSE(app_.Guard([] { throw std::runtime_error("Invalid tree view format"); }));
    bool ran = false;
    EXPECT_TRUE(Guard([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(ApplicationTest, ExceptionOfAnyTypeReachesTheErrorBox) {
    boxes_.ExpectError("Unknown error");
    EXPECT_FALSE(Guard([] { throw 42; }));
}

// A widget whose event handler throws: nothing guarded it, so the application's last net
// must catch the exception before it unwinds through Qt.
class ThrowingButton : public QPushButton {
  protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("Disk full"); }
};

TEST_F(ApplicationTest, ExceptionFromAnEventHandlerIsCaughtByTheLastNet) {
    boxes_.ExpectError("Disk full");
    ThrowingButton button;
    button.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    // The program goes on: events still run.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Application::ProcessMessages();
    EXPECT_TRUE(ran);
}

TEST_F(ApplicationTest, TerminationSignalTakesTheCloseHandler) {
    int closes = 0;
    app_.SetCloseHandler([&] { ++closes; });
    std::raise(SIGTERM);
    for (int i = 0; i < 50 && closes == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(closes, 1);
    // The window stayed: as when the user keeps the program, the next signal asks again.
    app_.CloseRefused();
}

// The event loop never takes the first signal: the second ends the program.
TEST_F(ApplicationTest, ASecondTerminationSignalEndsAStuckProgram) {
    for (int signal : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                std::raise(signal);
                std::raise(signal);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
    }
    // Taken by a loop (here the test's own, as it could be a box's or a wait's) and handed to
    // a close that is not carried out yet: the second signal still ends the program.
    EXPECT_EXIT(
        {
            app_.SetCloseHandler([] {});
            std::raise(SIGTERM);
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    // Once the close has been answered by keeping the program, a signal asks for a close again.
    int closes = 0;
    app_.SetCloseHandler([&] { ++closes; });
    for (int round = 1; round <= 2; ++round) {
        std::raise(SIGTERM);
        for (int i = 0; i < 50 && closes < round; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        app_.CloseRefused();
    }
    EXPECT_EQ(closes, 2);
}

// A write to a pipe or socket whose reader has gone fails with EPIPE instead of ending the
// program.
TEST_F(ApplicationTest, SigpipeIsIgnored) {
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
}

TEST_F(ApplicationTest, FailingCloseHandlerShowsTheErrorAndKeepsRunning) {
    boxes_.ExpectError("Unable to write to CV.INI");
    app_.SetCloseHandler([] { throw std::runtime_error("Unable to write to CV.INI"); });
    app_.RequestClose();
}

// Counts the tool tip requests that reach it.
class HintCounter : public QWidget {
  public:
    int hints = 0;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) ++hints;
        return QWidget::event(e);
    }
};

TEST_F(ApplicationTest, HintsSwitchedOffShowNoToolTips) {
    HintCounter widget;
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&widget, &tip);
    app_.SetShowHints(false);
    QApplication::sendEvent(&widget, &tip);
    EXPECT_EQ(widget.hints, 1);
}

TEST_F(ApplicationTest, ClosingTheLastWindowDoesNotQuit) {
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

}  // namespace
}  // namespace platform
