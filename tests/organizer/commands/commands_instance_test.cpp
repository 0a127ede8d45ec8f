// The organizer program itself, started as real processes over temporary folders: one instance
// per user, later starts hand their parameters over and end at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "../../common/temp_dir.h"

namespace {

constexpr char kHandedOver[] = "corrim.instance: parameters handed over: ";

class Organizer {
  public:
    Organizer(const QProcessEnvironment& environment, const QStringList& arguments) {
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(CORRIM_PATH, arguments);
        process_.waitForStarted(5000);
    }
    ~Organizer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Also notices an end that no wait has collected yet.
    bool Running() {
        if (process_.state() == QProcess::Running) process_.waitForFinished(0);
        return process_.state() == QProcess::Running;
    }
    bool WaitForExit(int timeoutMs) { return process_.waitForFinished(timeoutMs); }
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    void Kill() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(5000);
    }
    // The hand-overs this instance has traced so far, as "[a][b]".
    QStringList HandOvers() {
        errors_ += QString::fromUtf8(process_.readAllStandardError());
        QStringList found;
        for (const QString& line : errors_.split('\n')) {
            if (line.startsWith(kHandedOver)) found << line.mid(int(strlen(kHandedOver)));
        }
        return found;
    }
    // Waits until `count` hand-overs have arrived (the first after its splash hold).
    QStringList WaitForHandOvers(int count, int timeoutMs = 15000) {
        QDeadlineTimer deadline(timeoutMs);
        while (HandOvers().size() < count && !deadline.hasExpired() && Running()) {
            process_.waitForReadyRead(100);
        }
        return HandOvers();
    }

  private:
    QProcess process_;
    QString errors_;
};

class OrganizerInstanceTest : public ::testing::Test {
  protected:
    OrganizerInstanceTest() {
        for (const char* name : {"runtime", "data", "config"}) {
            std::filesystem::create_directory(dir_.File(name));
            ::chmod(dir_.File(name).c_str(), 0700);
        }
        environment_.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir_.File("runtime")));
        environment_.insert("TMPDIR", QString::fromStdString(dir_.File("runtime")));
        environment_.insert("XDG_DATA_HOME", QString::fromStdString(dir_.File("data")));
        environment_.insert("XDG_CONFIG_HOME", QString::fromStdString(dir_.File("config")));
        environment_.insert("QT_QPA_PLATFORM", "offscreen");
        environment_.insert("QT_LOGGING_RULES", "corrim.instance.debug=true");
    }

    std::unique_ptr<Organizer> Start(const QStringList& arguments = {}) {
        return std::make_unique<Organizer>(environment_, arguments);
    }
    // A start that takes hand-overs: it listens once a socket shows in the runtime folder.
    std::unique_ptr<Organizer> StartFirst() {
        auto first = Start();
        QDeadlineTimer deadline(10000);
        while (!HasSocket() && !deadline.hasExpired()) QThread::msleep(20);
        EXPECT_TRUE(HasSocket());
        return first;
    }
    bool HasSocket() const {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(dir_.File("runtime"), error)) {
            if (entry.is_socket()) return true;
        }
        return false;
    }
    // An extra start: ends by itself, with code 0. The bound only keeps a hanging start from
    // stalling the run; a loaded machine can take seconds to start a process at all.
    static void ExpectEndsAtOnce(Organizer& extra) {
        ASSERT_TRUE(extra.WaitForExit(15000)) << "the extra instance is still running";
        EXPECT_EQ(extra.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(extra.ExitCode(), 0);
    }

    TempDir dir_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(OrganizerInstanceTest, ASecondStartHandsItsParametersOverOnceAndEnds) {
    auto first = StartFirst();
    auto second = Start({"a", "b c"});
    ExpectEndsAtOnce(*second);
    auto plain = Start();
    ExpectEndsAtOnce(*plain);

    EXPECT_EQ(first->WaitForHandOvers(1), QStringList{"[a][b c]"});
    // A start without parameters hands nothing over.
    QThread::msleep(300);
    EXPECT_EQ(first->HandOvers(), QStringList{"[a][b c]"});
    EXPECT_TRUE(first->Running());
}

TEST_F(OrganizerInstanceTest, AfterTheRunningOneIsKilledTheNextStartRuns) {
    auto first = StartFirst();
    first->Kill();
    auto next = Start({"x"});
    ASSERT_FALSE(next->WaitForExit(1500)) << "the next start ended: the dead one still counted";
    // It is the running instance now: a further start hands over to it.
    auto third = Start({"y"});
    ExpectEndsAtOnce(*third);
    EXPECT_EQ(next->WaitForHandOvers(1), QStringList{"[y]"});
}

TEST_F(OrganizerInstanceTest, TenStartsAtOnceLeaveExactlyOne) {
    std::vector<std::unique_ptr<Organizer>> starts;
    for (int i = 0; i < 10; ++i) starts.push_back(Start({QString::number(i)}));
    QDeadlineTimer deadline(15000);
    auto running = [&] {
        int n = 0;
        for (auto& s : starts) n += s->Running() ? 1 : 0;
        return n;
    };
    while (running() > 1 && !deadline.hasExpired()) QThread::msleep(50);
    ASSERT_EQ(running(), 1);
    Organizer* survivor = nullptr;
    for (auto& s : starts) {
        if (s->Running()) {
            survivor = s.get();
        } else {
            EXPECT_EQ(s->ExitCode(), 0);
        }
    }
    // Every other start handed its one parameter to the survivor, once each.
    QStringList handOvers = survivor->WaitForHandOvers(9);
    handOvers.sort();
    QStringList expected;
    for (int i = 0; i < 10; ++i) expected << "[" + QString::number(i) + "]";
    expected.sort();
    EXPECT_EQ(handOvers.size(), 9);
    for (const QString& h : handOvers) EXPECT_TRUE(expected.contains(h)) << h.toStdString();
    EXPECT_EQ(handOvers.removeDuplicates(), 0);
}

}  // namespace
