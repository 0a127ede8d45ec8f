// Starts the probe program as real processes: what one start hands to the running one, and
// that exactly one instance survives however the starts come.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <vector>

#include "../common/temp_dir.h"

namespace {

// One run of the probe with its output collected line by line.
class Probe {
  public:
    // Errors of the probe go straight to the test's own error output, so only its standard output
    // is collected and compared.
    Probe(const QProcessEnvironment& environment, const QStringList& arguments) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(INSTANCE_PROBE_PATH, arguments);
        process_.waitForStarted(5000);
    }
    // A probe that a test leaves running is killed and waited for, so no process outlives the test
    // that started it.
    ~Probe() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits for a line starting with `prefix`; returns it, or "" when the time ran out.
    QString WaitForLine(const QString& prefix, int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            // The lines are searched before the time and the state are checked, so output that
            // came before the process ended is still found. The search starts at the first line
            // each time: a line found once is found again by the same prefix.
            for (const QString& line : Lines()) {
                if (line.startsWith(prefix)) return line;
            }
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return {};
            // Waiting in short steps keeps the deadline to within about 50 ms, and it is also what
            // lets QProcess notice new output and the process's end, as no event loop runs here.
            process_.waitForReadyRead(50);
        }
    }
    // Reading empties the process's buffer, so the text is gathered in output_ and each call
    // returns all lines since the start.
    QStringList Lines() {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_.split('\n', Qt::SkipEmptyParts);
    }
    // QProcess::waitForFinished also returns false for a process whose end was noticed earlier, so
    // assert this only on a probe that has not yet been seen to end.
    bool WaitForExit(int timeoutMs = 10000) { return process_.waitForFinished(timeoutMs); }
    // Tells the state QProcess last noticed; without a wait in between, a process that has ended
    // still counts as running.
    bool Running() const { return process_.state() == QProcess::Running; }
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    // Needs a running probe: processId() is 0 otherwise, and kill() with 0 signals the test's own
    // process group.
    void Signal(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }

  private:
    QProcess process_;
    QString output_;
};

class InstanceProcessTest : public ::testing::Test {
  protected:
    InstanceProcessTest() {
        ::chmod(runtime_.path().c_str(), 0700);
        // With a runtime folder of its own the test's probes meet each other, but no instance from
        // the desktop session. Its mode is set to 0700 because a runtime folder open to others is
        // passed over for the fallback.
        environment_.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
        environment_.insert("QT_QPA_PLATFORM", "offscreen");
        environment_.insert("PROBE_PROGRAM_ID", "PROBEAAAAA");
    }

    // The probe gets a copy of the environment as it is now, so a variable a test inserts later
    // reaches later starts only.
    std::unique_ptr<Probe> Start(const QStringList& arguments = {}) {
        return std::make_unique<Probe>(environment_, arguments);
    }
    // The first instance, running and ready for hand-overs.
    std::unique_ptr<Probe> StartFirst() {
        // The probe prints this line after its Start() succeeded. Waiting for it makes sure this
        // probe is the first instance before the test starts another.
        auto probe = Start();
        EXPECT_EQ(probe->WaitForLine("RUNNING"), "RUNNING 1");
        return probe;
    }
    // A probe whose Start() returns false leaves main with 0 and prints nothing, so a normal end
    // without output shows that it never went on as an instance.
    void ExpectHandedOver(Probe& extra) {
        ASSERT_TRUE(extra.WaitForExit());
        EXPECT_EQ(extra.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(extra.ExitCode(), 0);
        EXPECT_TRUE(extra.Lines().isEmpty()) << extra.Lines().join('|').toStdString();
    }

    TempDir runtime_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(InstanceProcessTest, ASecondStartHandsItsParametersOverOnceAndEnds) {
    auto first = StartFirst();
    auto second = Start({"a", "b c"});
    ExpectHandedOver(*second);
    EXPECT_EQ(first->WaitForLine("PARAMS"), "PARAMS[a][b c]");

    // Only the third probe gets this setting, yet the first prints PARAM lines: the start that
    // hands over decides the form, not the one that receives.
    environment_.insert("PROBE_PASSING", "separate");
    auto third = Start({"x", "y"});
    ExpectHandedOver(*third);
    ASSERT_EQ(first->WaitForLine("PARAM[y]"), "PARAM[y]");
    // Each hand-over came exactly once, in order; a start without parameters hands nothing.
    auto fourth = Start();
    ExpectHandedOver(*fourth);
    EXPECT_EQ(first->Lines(), (QStringList{"RUNNING 1", "PARAMS[a][b c]", "PARAM[x]", "PARAM[y]"}));
    EXPECT_TRUE(first->Running());
}

TEST_F(InstanceProcessTest, AKilledInstanceDoesNotBlockTheNextStart) {
    auto first = StartFirst();
    // SIGKILL gives the probe no chance to clean up. The next start must still become instance 1
    // instead of trying to hand "a" to a process that is gone.
    first->Signal(SIGKILL);
    ASSERT_TRUE(first->WaitForExit());
    auto next = Start({"a"});
    EXPECT_EQ(next->WaitForLine("RUNNING"), "RUNNING 1");
    EXPECT_TRUE(next->Running());
}

TEST_F(InstanceProcessTest, TenStartsAtOnceLeaveExactlyOne) {
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < 10; ++i) probes.push_back(Start({QString::number(i)}));
    QDeadlineTimer deadline(30000);
    auto runningCount = [&] {
        int n = 0;
        for (auto& p : probes) n += p->Running() ? 1 : 0;
        return n;
    };
    // A process's end is noticed only while someone waits for it, so each is polled in turn.
    while (runningCount() > 1 && !deadline.hasExpired()) {
        for (auto& p : probes) {
            if (p->Running()) p->WaitForExit(5);
        }
    }
    ASSERT_EQ(runningCount(), 1);
    Probe* survivor = nullptr;
    for (auto& p : probes) {
        if (p->Running()) {
            survivor = p.get();
        } else {
            EXPECT_EQ(p->ExitCode(), 0);
        }
    }
    ASSERT_NE(survivor, nullptr);
    // Whichever start won, it must count itself as the only instance.
    EXPECT_EQ(survivor->WaitForLine("RUNNING"), "RUNNING 1");
    // Every other start's parameter arrived, each once.
    QDeadlineTimer handOvers(10000);
    while (survivor->Lines().size() < 10 && !handOvers.hasExpired()) survivor->WaitForLine("#", 50);
    // The probe prints no line starting with "#", so the wait above merely collects output in
    // steps of up to 50 ms.
    QStringList lines = survivor->Lines();
    // One RUNNING line and nine hand-overs make ten; an eleventh line would be a parameter
    // delivered twice.
    EXPECT_EQ(lines.size(), 10) << lines.join('|').toStdString();
    EXPECT_EQ(lines.filter("PARAMS[").size(), 9);
}

TEST_F(InstanceProcessTest, ProgramsWithDifferentIdentifiersRunSideBySide) {
    auto organizer = StartFirst();
    environment_.insert("PROBE_PROGRAM_ID", "PROBEBBBBB");
    auto floater = Start();
    // The second program shares the runtime folder but counts its own instances, so it reports 1
    // and not 2.
    EXPECT_EQ(floater->WaitForLine("RUNNING"), "RUNNING 1");
}

TEST_F(InstanceProcessTest, AllowedInstancesLetThatManyRun) {
    // Set before the first start, so that all three probes work with the same limit.
    environment_.insert("PROBE_ALLOWED", "2");
    auto first = StartFirst();
    auto second = Start();
    EXPECT_EQ(second->WaitForLine("RUNNING"), "RUNNING 2");
    auto third = Start({"z"});
    ExpectHandedOver(*third);
    // With both places taken, the third start's parameter arrives at the first instance.
    EXPECT_EQ(first->WaitForLine("PARAMS"), "PARAMS[z]");
}

TEST_F(InstanceProcessTest, TerminationEndsTheRunningInstance) {
    auto first = StartFirst();
    first->Signal(SIGTERM);
    ASSERT_TRUE(first->WaitForExit());
    EXPECT_EQ(first->ExitCode(), 0);
    // The temporary probe lives until the end of this statement, long enough for its line to be
    // read; its destructor then kills it.
    EXPECT_EQ(Start()->WaitForLine("RUNNING"), "RUNNING 1");
}

}  // namespace
