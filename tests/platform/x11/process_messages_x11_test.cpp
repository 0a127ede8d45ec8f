// The database's progress hook against a real X server: keys typed while an operation runs
// wait until it has ended, so no command starts inside it; they are not lost.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include "platform/application.h"

namespace {

TEST(ProcessMessagesX11Test, KeysTypedDuringAnOperationWaitUntilItHasEnded) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();

    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "1", "abc"}), 0);
    // The operation's progress reports, for a while after the keys reached the server.
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 400) {
        platform::Application::ProcessMessages();
        QThread::msleep(10);
    }
    EXPECT_EQ(edit.text(), "");

    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text() == "abc"; }, 5000))
        << edit.text().toStdString();
}

}  // namespace
