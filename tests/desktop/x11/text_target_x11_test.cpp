// A real drag from one program to another under an X server: the mouse, moved by xdotool,
// drags from the test's drag source onto the editor of the test's drop window, whose drop
// target prints what it got.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <optional>

namespace {

class Program {
  public:
    Program(const QString& path, const QStringList& args) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(path, args);
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    // The next line the program prints that starts with `prefix`, or nothing when none
    // comes in time.
    std::optional<QString> LineStartingWith(const QString& prefix, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                seen_ += line + "\n";
                if (line.startsWith(prefix)) return line;
            }
            if (!process_.waitForReadyRead(
                    static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
                if (process_.state() == QProcess::NotRunning) break;
            }
        }
        return std::nullopt;
    }
    const QString& Seen() const { return seen_; }
    // The centre the program printed in its "ready X Y" line.
    std::optional<QPoint> Ready() {
        auto line = LineStartingWith("ready ");
        if (!line) return std::nullopt;
        const QStringList parts = line->split(' ');
        return QPoint(parts.value(1).toInt(), parts.value(2).toInt());
    }

  private:
    QProcess process_;
    QString seen_;
};

void Xdotool(const QStringList& args) {
    ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
}

// Presses the left button on `from`, drags in steps to `to` and lets go there, holding
// `key` (an xdotool key name) all the while when one is given.
void DragWithTheMouse(QPoint from, QPoint to, const QString& key) {
    auto moveTo = [](QPoint p) {
        Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        QThread::msleep(60);
    };
    moveTo(from);
    if (!key.isEmpty()) Xdotool({"keydown", key});
    Xdotool({"mousedown", "1"});
    QThread::msleep(100);
    moveTo(from + QPoint(8, 8));
    moveTo(from + QPoint(20, 20));
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) moveTo(from + (to - from) * i / kSteps);
    // The target answers each position; let the last answer arrive before letting go.
    moveTo(to + QPoint(1, 1));
    moveTo(to);
    QThread::msleep(300);
    Xdotool({"mouseup", "1"});
    if (!key.isEmpty()) Xdotool({"keyup", key});
}

struct DragResult {
    QString drop;     // the drop window's "drop ..." line
    QString dragged;  // the source's "dragged ..." line
    std::string log;  // all both programs printed, for failure messages
};

DragResult Drag(const QStringList& sourceArgs, const QString& key = QString(),
                int dropWaitMs = 10000) {
    DragResult result;
    Program target(DROP_WINDOW_PATH, {});
    const auto targetAt = target.Ready();
    Program source(DRAG_SOURCE_PATH, sourceArgs);
    const auto sourceAt = source.Ready();
    if (!targetAt || !sourceAt) {
        ADD_FAILURE() << "windows not ready: " << target.Seen().toStdString()
                      << source.Seen().toStdString();
        return result;
    }
    DragWithTheMouse(*sourceAt, *targetAt, key);
    result.drop = target.LineStartingWith("drop ", dropWaitMs).value_or(QString());
    result.dragged = source.LineStartingWith("dragged ").value_or(QString());
    result.log = (target.Seen() + source.Seen()).toStdString();
    return result;
}

TEST(TextTargetX11, ALinkDraggedFromAnotherProgramArrivesWithItsTitle) {
    const DragResult result = Drag({"link", "https://example.org/page?x=1", "Example Page"});
    // 0: a link; a copy, since the source allows copying.
    EXPECT_EQ(result.drop.toStdString(),
              "drop 0 copy title=Example Page text=https://example.org/page?x=1")
        << result.log;
    EXPECT_EQ(result.dragged.toStdString(), "dragged copy");
}

TEST(TextTargetX11, FilesDraggedFromAnotherProgramArriveAsTheirFullPaths) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("a b.txt");
    const QString second = dir.filePath("c.txt");
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const DragResult result = Drag({"files", first, second});
    EXPECT_EQ(result.drop.toStdString(),
              ("drop 4 copy title= text=" + first + "\\r\\n" + second).toStdString())
        << result.log;
    EXPECT_EQ(result.dragged.toStdString(), "dragged copy");
}

TEST(TextTargetX11, PlainTextIsTakenWhenNothingRicherIsOffered) {
    const DragResult result = Drag({"text", "just some words"});
    EXPECT_EQ(result.drop.toStdString(), "drop 3 copy title= text=just some words") << result.log;
}

TEST(TextTargetX11, ShiftHeldMovesWhatWasDragged) {
    const DragResult result = Drag({"text", "moved words"}, "shift");
    EXPECT_EQ(result.drop.toStdString(), "drop 3 move title= text=moved words") << result.log;
    EXPECT_EQ(result.dragged.toStdString(), "dragged move");
}

TEST(TextTargetX11, ADragOfNothingAcceptedIsReportedButNotDropped) {
    const DragResult result = Drag({"other"}, QString(), 2000);
    EXPECT_EQ(result.drop, QString()) << result.log;
    EXPECT_TRUE(QString::fromStdString(result.log).contains("enter none")) << result.log;
    EXPECT_EQ(result.dragged.toStdString(), "dragged none");
}

}  // namespace
