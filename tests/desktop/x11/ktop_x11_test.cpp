// Keep-on-top under a real window manager: the window's _NET_WM_STATE as another X client
// (xprop) reads it, and the window neither unmapped nor moved meanwhile.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include "desktop/ktop.h"
#include "desktop/x11_window_requests.h"

namespace desktop {
namespace {

QString NetWmState(const QWidget& window) {
    // The X window of the widget's window as it is now: Qt makes a new one when it shows a
    // window again whose stacking hint changed, and the widget's own id lags behind.
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.windowHandle()->winId()), "_NET_WM_STATE"});
    xprop.waitForFinished(5000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

bool WaitForAbove(const QWidget& window, bool above) {
    QDeadlineTimer deadline(5000);
    while (NetWmState(window).contains("_NET_WM_STATE_ABOVE") != above) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);
    }
    return true;
}

// Counts the hides and shows a window goes through.
class VisibilityCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) ++hides;
        if (event->type() == QEvent::Show) ++shows;
        return false;
    }
    int hides = 0;
    int shows = 0;
};

class KTopX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(OnX11());
        window_.setWindowTitle("keep on top");
        window_.setGeometry(120, 140, 320, 200);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        // The window manager places and frames the window after mapping; wait until it rests.
        QRect last;
        QDeadlineTimer deadline(5000);
        do {
            last = window_.frameGeometry();
            QTest::qWait(100);
        } while (window_.frameGeometry() != last && !deadline.hasExpired());
        window_.installEventFilter(&counter_);
    }

    QWidget window_;
    VisibilityCounter counter_;
};

TEST_F(KTopX11Test, OnTopChangesOnlyTheStacking) {
    const QRect geometry = window_.geometry();
    const QRect frame = window_.frameGeometry();
    const WId id = window_.windowHandle()->winId();
    ASSERT_TRUE(NetWmState(window_).contains("_NET_WM_STATE(ATOM)"));
    ASSERT_FALSE(NetWmState(window_).contains("_NET_WM_STATE_ABOVE"));

    TKTop keepOnTop(&window_);
    ASSERT_TRUE(WaitForAbove(window_, true)) << NetWmState(window_).toStdString();
    EXPECT_TRUE(window_.testAttribute(Qt::WA_WState_Created));
    EXPECT_TRUE(window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    keepOnTop.SetKTop(false);
    ASSERT_TRUE(WaitForAbove(window_, false)) << NetWmState(window_).toStdString();
    keepOnTop.SetKTop(true);
    ASSERT_TRUE(WaitForAbove(window_, true));
    QTest::qWait(100);  // a move or unmap the window manager might still deliver

    EXPECT_EQ(window_.windowHandle()->winId(), id);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(counter_.hides, 0);
    EXPECT_EQ(window_.geometry(), geometry);
    EXPECT_EQ(window_.frameGeometry(), frame);
}

TEST_F(KTopX11Test, TheStateOutlivesHidingAndShowing) {
    TKTop keepOnTop(&window_);
    ASSERT_TRUE(WaitForAbove(window_, true));
    window_.hide();
    // The window manager drops the state of a withdrawn window; the show must bring it back.
    ASSERT_TRUE(WaitForAbove(window_, false));
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    EXPECT_TRUE(WaitForAbove(window_, true)) << NetWmState(window_).toStdString();
}

TEST_F(KTopX11Test, DestroyingTheComponentDropsTheWindowBack) {
    {
        TKTop keepOnTop(&window_);
        ASSERT_TRUE(WaitForAbove(window_, true));
    }
    EXPECT_TRUE(WaitForAbove(window_, false)) << NetWmState(window_).toStdString();
    EXPECT_EQ(counter_.hides, 0);
}

// A window switched on while it is being shown (as a form does from its show handler), or
// while it was hidden, can be switched off again once it is on the screen: the window manager
// lets it drop back among the others, also where it keeps the state a window mapped with.
class ShowsOnTop : public QWidget {
  public:
    explicit ShowsOnTop(bool fromShowHandler) : fromShowHandler_(fromShowHandler) {
        setWindowTitle("switched on while shown");
        setGeometry(200, 200, 200, 120);
        if (!fromShowHandler_) keepOnTop_.SetKTop(true);
    }
    TKTop& KeepOnTop() { return keepOnTop_; }

  protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (fromShowHandler_) keepOnTop_.SetKTop(true);
    }

  private:
    bool fromShowHandler_;
    TKTop keepOnTop_{this};
};

TEST(KTopX11ShowTest, SwitchedOnBeforeItIsOnTheScreenItCanBeSwitchedOff) {
    for (bool fromShowHandler : {true, false}) {
        ShowsOnTop window(fromShowHandler);
        if (fromShowHandler) window.KeepOnTop().SetKTop(false);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(WaitForAbove(window, true)) << fromShowHandler;
        window.KeepOnTop().SetKTop(false);
        EXPECT_TRUE(WaitForAbove(window, false))
            << fromShowHandler << NetWmState(window).toStdString();
        window.KeepOnTop().SetKTop(true);
        EXPECT_TRUE(WaitForAbove(window, true)) << fromShowHandler;
    }
}

}  // namespace
}  // namespace desktop
