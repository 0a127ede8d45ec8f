// A program killed (SIGKILL) at a random moment while it saves: the database holds every
// document as the last finished save left it or as the interrupted one meant to, all from the
// same save, never a mix; what the kill left beside it goes with the next start's sweep, and
// the next save succeeds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fileio/leftovers.h"
#include "store/qdb.h"
#include "store/temp_files.h"
#include "tests/store/qdb_test_support.h"
#include "tests/store/save_probe_documents.h"

namespace store {
namespace {

using store::testing::kProbeDocuments;
using store::testing::ProbeKey;
using store::testing::ProbeRoundOf;
using store::testing::ProbeText;
using store::testing::TempDir;

using Clock = std::chrono::steady_clock;

// The save probe as a child process with its own temporary folder, its output read through
// a pipe.
class SaveProbe {
  public:
    SaveProbe(const std::string& database, int firstRound, const std::string& tmpdir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const std::string round = std::to_string(firstRound);
        const std::string tmp = "TMPDIR=" + tmpdir;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const char* argv[] = {QDB_SAVE_PROBE_PATH, database.c_str(), round.c_str(), nullptr};
            std::vector<const char*> env = {tmp.c_str()};
            for (char** e = environ; *e != nullptr; ++e) {
                if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.push_back(*e);
            }
            env.push_back(nullptr);
            ::execve(argv[0], const_cast<char**>(argv), const_cast<char**>(env.data()));
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~SaveProbe() {
        Kill();
        ::close(out_);
    }

    // Waits, up to the deadline, until the probe has said `count` lines beginning with `what`
    // ("closing" or "saved"); returns when the last of them came, or nothing.
    std::optional<Clock::time_point> WaitFor(const std::string& what, std::size_t count,
                                             Clock::time_point deadline) {
        auto said = [&] {
            return static_cast<std::size_t>(std::count_if(
                lines_.begin(), lines_.end(), [&](const Line& l) { return l.what == what; }));
        };
        while (said() < count && Clock::now() < deadline) {
            if (!ReadSome(50)) break;
        }
        if (said() < count) return std::nullopt;
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
            if (it->what == what) return it->when;
        }
        return std::nullopt;
    }

    // Kills the probe at once; returns the last round that it said it saved.
    int Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            while (ReadSome(0)) {
            }
        }
        int last = 0;
        for (const Line& l : lines_) {
            if (l.what == "saved") last = l.round;
        }
        return last;
    }

  private:
    // Reads what is there within timeoutMs; false at the end of the output.
    bool ReadSome(int timeoutMs) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return pid_ > 0;
        char buffer[256];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            const auto blank = line.find(' ');
            lines_.push_back(
                {line.substr(0, blank), std::atoi(line.c_str() + blank + 1), Clock::now()});
            pending_.erase(0, end + 1);
        }
        return true;
    }

    struct Line {
        std::string what;
        int round;
        Clock::time_point when;
    };
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<Line> lines_;
};

// The round that every document of the database belongs to; fails the test on a mix.
int RoundOfEveryDocument(const std::string& database) {
    TQDB db;
    db.SetFileName(database);
    EXPECT_EQ(db.Count(), kProbeDocuments);
    int round = -1;
    for (int i = 0; i < kProbeDocuments; ++i) {
        if (!db.LocateKey(ProbeKey(i))) {
            ADD_FAILURE() << "missing " << ProbeKey(i);
            continue;
        }
        std::string text;
        db.ReadItem(text);
        const int r = ProbeRoundOf(text);
        if (round < 0) round = r;
        EXPECT_EQ(r, round) << "document " << i << " is from another save";
        EXPECT_TRUE(text == ProbeText(i, r)) << "document " << i << " is not whole";
    }
    return round;
}

TEST(QdbCrashTest, KilledSaveLeavesEveryDocumentOldOrNewNeverAMix) {
    TempDir dir;
    const std::string database = dir.File("corrim.db");
    const std::string tmpdir = dir.File("tmp");
    std::filesystem::create_directory(tmpdir);
    std::mt19937 random(std::random_device{}());
    int nextRound = 1;
    int killedInThePack = 0;
    for (int kill = 0; kill < 12; ++kill) {
        int last = 0;
        {
            SaveProbe probe(database, nextRound, tmpdir);
            // One round first, to know how long a save and its close take in this run. Then
            // the kill falls at a random moment: of a whole round for even kills, of a close,
            // where the new file is built and renamed, for odd ones.
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            const auto closing = probe.WaitFor("closing", 1, deadline);
            const auto saved = probe.WaitFor("saved", 1, deadline);
            ASSERT_TRUE(closing && saved) << "the probe never saved";
            Clock::duration span = *saved - *closing;
            if (kill % 2 == 0) {
                const auto next = probe.WaitFor("saved", 2, deadline);
                ASSERT_TRUE(next) << "the probe saved once only";
                span = *next - *saved;
            } else {
                ASSERT_TRUE(probe.WaitFor("closing", 2, deadline)) << "the probe saved once only";
            }
            // Not a wait for anything: the moment of the kill, drawn at random.
            std::uniform_int_distribution<int64_t> moment(0, span.count());
            std::this_thread::sleep_for(Clock::duration(moment(random)));
            last = probe.Kill();
        }
        // What the kill left: a new file being built beside the database, the probe's working
        // files in its own folder. The sweep of the next start removes the first.
        const auto beside = fileio::RemoveDeadTemporaries(fileio::FileEnv::Default(), dir.path(),
                                                          StoreTemporaryNames(), fileio::NowNs());
        killedInThePack += beside > 0;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"corrim.db", "tmp"}));

        const int round = RoundOfEveryDocument(database);
        EXPECT_TRUE(round == last || round == last + 1)
            << "round " << round << " after the save of round " << last << " was reported";
        nextRound = round + 1;
    }
    ::testing::Test::RecordProperty("KilledWhileTheNewFileWasBuilt", killedInThePack);
}

}  // namespace
}  // namespace store
