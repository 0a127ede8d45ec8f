/*
 * Checks how leftover temporary files are told apart by name and then cleared from a folder. The
 * name table fixes the three answers an owner lookup can give: a process id, 0 for a temporary
 * without an id, and -1 for a foreign name. The folder tests then combine those answers with a
 * real dead process, the running test process and back-dated file times.
 */
#include "fileio/leftovers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "temp_dir.h"

namespace fileio {
namespace {

using store::TempDirTest;

// The id of a process that has ended.
long DeadPid() {
    // The child leaves through _exit so that it runs no exit handlers and flushes no buffers
    // inherited from the test. Waiting reaps it; as a zombie it would still hold its id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

const TemporaryNames kNames{{"CV.INI", "corrim.key"}, {"QDB", "QDD"}};

struct NameCase {
    const char* name;
    long owner;
};

class OwnerOfTemporaryTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OwnerOfTemporaryTest, ReadsTheProcessIdFromTheName) {
    EXPECT_EQ(OwnerOfTemporary(GetParam().name, kNames), GetParam().owner) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, OwnerOfTemporaryTest,
    ::testing::Values(NameCase{".CV.INI.4242.17", 4242}, NameCase{".corrim.key.7.0", 7},
                      NameCase{".CV.INI.aB3xYz", 0}, NameCase{"QDD0a1b2c3d-99.tmp", 99},
                      NameCase{"QDB0a1b2c3d.tmp", 0},
                      // Not ours: other files, other names, broken patterns.
                      NameCase{"CV.INI", -1}, NameCase{"corrim.db", -1},
                      NameCase{".other.INI.4242.17", -1}, NameCase{".CV.INI.42x.17", -1},
                      NameCase{".CV.INI.4242.x", -1}, NameCase{".CV.INI.abc", -1},
                      NameCase{"QDD0a1b2c3.tmp", -1}, NameCase{"QDX0a1b2c3d.tmp", -1},
                      NameCase{"QDD0a1b2c3d-.tmp", -1}, NameCase{"QDDzzzzzzzz.tmp", -1},
                      NameCase{"QDD0a1b2c3d-99.txt", -1}));

class RemoveDeadTemporariesTest : public TempDirTest {
  protected:
    void Make(const std::string& name, int64_t ageNs = 0) {
        WriteFile(Path(name), "x");
        if (ageNs > 0) {
            const int64_t t = NowNs() - ageNs;
            // Access and modification time are both set, split into seconds and the remaining
            // nanoseconds: 1500000000 becomes 1 s and 500000000 ns.
            struct timespec times[2] = {{t / 1000000000, t % 1000000000},
                                        {t / 1000000000, t % 1000000000}};
            ::utimensat(AT_FDCWD, Path(name).c_str(), times, 0);
        }
    }
};

TEST_F(RemoveDeadTemporariesTest, RemovesOnlyWhatDeadProcessesLeft) {
    const std::string dead = std::to_string(DeadPid());
    const std::string live = std::to_string(::getpid());
    const int64_t day = kUnownedTemporaryAgeNs;
    Make("CV.INI");
    Make("corrim.db");
    Make(".CV.INI." + dead + ".1");                // dead maker
    Make("QDD0000abcd-" + dead + ".tmp");          // dead maker
    Make(".CV.INI." + live + ".2");                // this process: kept
    Make("QDB0000abcd-" + live + ".tmp");          // kept
    Make(".corrim.key.Ab12Cd", day + 1000000000);  // no id, two days old... older than a day
    Make("QDB0000abce.tmp", day + 1000000000);     // likewise
    Make("QDB0000abcf.tmp");                       // no id, fresh: kept
    Make("notes.txt", 3 * day);                    // not ours at all: kept

    // Ten files are made; the two of the dead process and the two aged ones without an id go,
    // which leaves six.
    EXPECT_EQ(RemoveDeadTemporaries(FileEnv::Default(), dir_, kNames, NowNs()), 4);
    EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{
                                 ".CV.INI." + live + ".2", "CV.INI", "QDB0000abcd-" + live + ".tmp",
                                 "QDB0000abcf.tmp", "corrim.db", "notes.txt"}));
}

TEST_F(RemoveDeadTemporariesTest, AFolderThatCannotBeReadIsLeftAlone) {
    EXPECT_EQ(RemoveDeadTemporaries(FileEnv::Default(), Path("missing"), kNames, NowNs()), 0);
}

}  // namespace
}  // namespace fileio
