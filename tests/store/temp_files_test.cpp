/*
 * Checks the making and sweeping of temporary files, the replacing of a target file, and the
 * stream that writes to a temporary file and puts it in place on Commit. The file tests work
 * through a FaultInjectionEnv, which can make opens, writes, syncs or renames fail on demand. They
 * then compare file contents and folder listings to show that the target is either wholly new or
 * untouched and that no temporary file stays behind.
 */
#include "store/temp_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "../fileio/fault_injection_env.h"
#include "fileio/file_lock.h"
#include "fileio/leftovers.h"
#include "store/bf_stream.h"
#include "store/chunk_buffer.h"
#include "store/qdb_errors.h"
#include "temp_dir.h"

namespace store {
namespace {

using fileio::FaultInjectionEnv;

// The mask drops the file type bits, so a private file compares as 0600 and a private folder as
// 0700.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A requested size and the size the buffer must get: 1000 is raised to 1024, 600000 is lowered to
// 524288, and 5000 is kept.
struct ChunkCase {
    int32_t request;
    int32_t size;
};

class ChunkSizes : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkSizes, AreClampedToTheAllowedRange) {
    const ChunkBuffer buffer = AllocChunkBuffer(GetParam().request);
    EXPECT_EQ(buffer.size, GetParam().size);
    ASSERT_NE(buffer.data, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkSizes,
                         ::testing::Values(ChunkCase{-1, 1024}, ChunkCase{0, 1024},
                                           ChunkCase{1000, 1024}, ChunkCase{5000, 5000},
                                           ChunkCase{524288, 524288}, ChunkCase{600000, 524288}));

class TempFilesTest : public TempDirTest {
  protected:
    // GoogleTest builds a new fixture for each test, so faults set in one do not reach the next.
    FaultInjectionEnv env_;
};

TEST_F(TempFilesTest, MakeTempFileNameCreatesAPrivateEmptyFileWithThePrefix) {
    const std::string a = MakeTempFileName(env_, "QDB", dir_);
    const std::string b = MakeTempFileName(env_, "QDB", dir_);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(FolderOf(a), dir_);
    EXPECT_EQ(BaseName(a).substr(0, 3), "QDB");
    EXPECT_EQ(BaseName(a).substr(BaseName(a).size() - 4), ".tmp");
    EXPECT_EQ(ReadFile(a), "");
    EXPECT_EQ(ModeOf(a), 0600u);
}

TEST_F(TempFilesTest, TemporaryNamesTellTheirMaker) {
    const std::string a = MakeTempFileName(env_, "QDD", dir_);
    // The file name alone must be enough to get back the id of the process that made it.
    EXPECT_EQ(fileio::OwnerOfTemporary(BaseName(a), StoreTemporaryNames()), ::getpid()) << a;
}

// Private folders of dead processes go, with their working files; a live process's folder,
// one whose lock is still held, other folders and this process's own folder stay.
TEST_F(TempFilesTest, SweepRemovesOnlyDeadProcessesFolders) {
    // A child that has exited and been waited for gives an id that was real and is now free.
    // Without waitpid it would stay a zombie, and its id would still count as existing.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the flushing of streams that the child inherited from the
    // test process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string live = std::to_string(::getpid());
    // Each folder gets a .lock file; an empty file name makes a folder with nothing else in it.
    auto makeFolder = [&](const std::string& name, const std::string& file) {
        std::filesystem::create_directory(Path(name));
        WriteFile(Path(name + "/.lock"), "");
        if (!file.empty()) WriteFile(Path(name + "/" + file), "working");
    };
    makeFolder("corrim-" + dead + "-aaaaaa", "QDB0000abcd-" + dead + ".tmp");
    makeFolder("corrim-" + dead + "-bbbbbb", "");
    makeFolder("corrim-" + dead + "-cccccc", "QIX0000abcd-" + dead + ".tmp");
    makeFolder("corrim-" + live + "-dddddd", "QDB0000abcd-" + live + ".tmp");
    makeFolder("corrim-test-eeeeee", "QDB0000abcd-" + dead + ".tmp");
    // A dead id whose folder's lock is held: the id went to a process that still runs.
    fileio::FileLock held(Path("corrim-" + dead + "-cccccc/.lock"));
    // Without the lock the cccccc folder would be just another dead process's folder, and the case
    // of a reused id would go untested.
    ASSERT_TRUE(held.Held());

    const char* old = std::getenv("TMPDIR");
    // getenv points into the environment, which setenv may change, so the value is copied before
    // TMPDIR is replaced.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    const int removed = SweepDeadPrivateFolders(env_);
    // Put back so that later tests do not use a folder that TearDown removes; a variable that was
    // not set is unset again, not left empty.
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    // Both aaaaaa and bbbbbb are gone in the listing below, yet the count is 1: the folder that
    // held only its lock file does not add to it.
    EXPECT_EQ(removed, 1);
    std::vector<std::string> kept{"corrim-" + dead + "-cccccc", "corrim-" + live + "-dddddd",
                                  "corrim-test-eeeeee"};
    // Process ids differ from run to run and compare as text here, so the expected names need the
    // same sort as FilesIn.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(dir_), kept);
}

TEST_F(TempFilesTest, MakeTempFileNameGivesEmptyWhenNoFileCanBeMade) {
    EXPECT_EQ(MakeTempFileName(env_, "QDB", Path("missing")), "");
    // This time the folder exists and the open fails; the result must again be empty, with nothing
    // left in the folder.
    env_.FailOpenFor("QDD");
    EXPECT_EQ(MakeTempFileName(env_, "QDD", dir_), "");
    EXPECT_TRUE(FilesIn(dir_).empty());
}

TEST_F(TempFilesTest, DefaultFolderIsThePrivateFolder) {
    const std::string folder = PrivateTempFolder(env_);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(PrivateTempFolder(env_), folder);  // one per process
    const std::string name = MakeTempFileName(env_, "QDT");
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(FolderOf(name), folder);
    // The private folder belongs to the whole process and is not the fixture's folder, so TearDown
    // would not remove this file.
    env_.Remove(name);
}

TEST_F(TempFilesTest, MoveFileReplacingReplacesAnExistingTarget) {
    WriteFile(Path("new"), "new contents");
    WriteFile(Path("target"), "old");
    MoveFileReplacing(env_, Path("new"), Path("target"));
    EXPECT_EQ(ReadFile(Path("target")), "new contents");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"target"});
    EXPECT_GE(env_.Syncs(), 1);  // the data was on disk before the rename
    EXPECT_GE(env_.DirSyncs(), 1);
}

TEST_F(TempFilesTest, MoveFileReplacingCopiesAcrossFileSystems) {
    std::filesystem::create_directory(Path("from"));
    std::filesystem::create_directory(Path("to"));
    const std::string big(300000, 'z');
    WriteFile(Path("from/src"), big);
    WriteFile(Path("to/target"), "old");
    // A rename cannot cross file systems, so the move has to copy the data. The listings below
    // show that the source is gone and that no helper file stays beside the target.
    env_.SimulateCrossDevice(true);
    MoveFileReplacing(env_, Path("from/src"), Path("to/target"));
    EXPECT_EQ(ReadFile(Path("to/target")), big);
    EXPECT_TRUE(FilesIn(Path("from")).empty());
    EXPECT_EQ(FilesIn(Path("to")), std::vector<std::string>{"target"});
}

TEST_F(TempFilesTest, FailedMoveLeavesTargetAndSource) {
    std::filesystem::create_directory(Path("from"));
    std::filesystem::create_directory(Path("to"));
    WriteFile(Path("from/src"), std::string(5000, 'n'));
    WriteFile(Path("to/target"), "old");

    env_.FailRenames(true);
    EXPECT_THROW(MoveFileReplacing(env_, Path("from/src"), Path("to/target")), FileSystemError);
    // Clears the rename fault, so that the second attempt fails in the copy, after 100 of the 5000
    // bytes, and not at the rename.
    env_.Reset();
    env_.SimulateCrossDevice(true);
    env_.FailWriteAfterBytes(100);  // the copy runs out of disk
    EXPECT_THROW(MoveFileReplacing(env_, Path("from/src"), Path("to/target")), FileSystemError);

    EXPECT_EQ(ReadFile(Path("to/target")), "old");
    EXPECT_EQ(FilesIn(Path("to")), std::vector<std::string>{"target"});  // no partial copy
    EXPECT_EQ(ReadFile(Path("from/src")), std::string(5000, 'n'));
}

// Writes enough to pass through the 32 KiB buffer several times.
void WriteIndex(TBFStream& out) {
    // The count goes first, then a text and a number for each entry; the commit test reads the
    // beginning back in this order.
    out.WriteInt32(20000);
    for (int i = 0; i < 20000; ++i) {
        out.WriteText("key " + std::to_string(i));
        out.WriteInt32(i);
    }
}

TEST_F(TempFilesTest, CommitPutsTheNewFileInPlace) {
    WriteFile(Path("index"), "old index");
    {
        // The temporary file goes into the target's own folder, where the listing after the block
        // would show one left behind.
        TTempBFStream out(env_, Path("index"), dir_);
        WriteIndex(out);
        out.Commit();
    }
    TBFStream in(env_, Path("index"), -1, OpenMode::kRead);
    int32_t count = 0;
    std::string key;
    ASSERT_TRUE(in.ReadInt32(count));
    EXPECT_EQ(count, 20000);
    ASSERT_TRUE(in.ReadText(key));
    EXPECT_EQ(key, "key 0");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"index"});
}

TEST_F(TempFilesTest, UncommittedStreamLeavesTheTargetAsItWas) {
    WriteFile(Path("index"), "old index");
    {
        TTempBFStream out(env_, Path("index"), dir_);
        WriteIndex(out);
        EXPECT_EQ(FilesIn(dir_).size(), 2u);  // the temporary file exists while writing
    }
    // The block ended without Commit, so destroying the stream must have removed the temporary
    // file and left the target alone.
    EXPECT_EQ(ReadFile(Path("index")), "old index");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"index"});
}

TEST_F(TempFilesTest, FullDiskNeverReplacesTheTarget) {
    WriteFile(Path("index"), "old index");
    {
        TTempBFStream out(env_, Path("index"), dir_);
        // Set after the stream is made, so the temporary file can be created and the fault hits
        // the writing.
        env_.FailWriteAfterBytes(1000);
        // A caller that ignores the failed flush still cannot commit the short file.
        try {
            WriteIndex(out);
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.code(), ENOSPC);
        }
        try {
            // The exception from the failed write was swallowed above, so the stream itself must
            // remember the error and report it again here.
            out.Commit();
            FAIL() << "a short file was committed";
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.code(), ENOSPC);
        }
    }
    EXPECT_EQ(ReadFile(Path("index")), "old index");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"index"});
}

TEST_F(TempFilesTest, FailedSyncOrRenameNeverReplacesTheTarget) {
    WriteFile(Path("index"), "old index");
    for (int variant = 0; variant < 2; ++variant) {
        // Clears the sync fault of the first pass, so that the second pass fails at the rename.
        env_.Reset();
        {
            TTempBFStream out(env_, Path("index"), dir_);
            WriteIndex(out);
            // Set only after the writing, so that Commit is the step that meets the fault.
            variant == 0 ? env_.FailSyncs(true) : env_.FailRenames(true);
            EXPECT_THROW(out.Commit(), FileSystemError);
        }
        EXPECT_EQ(ReadFile(Path("index")), "old index") << variant;
        EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"index"}) << variant;
    }
}

TEST_F(TempFilesTest, NoTemporaryFileRaisesTheIndexError) {
    // The slash ties the fault to a file name that begins with QDT, so the open inside the
    // constructor fails.
    env_.FailOpenFor("/QDT");
    try {
        TTempBFStream out(env_, Path("index"), dir_);
        FAIL() << "stream made without a temporary file";
    } catch (const EQDBIndexError& e) {
        EXPECT_STREQ(e.what(), "Could not create a necessary temporary file");
    }
    EXPECT_TRUE(FilesIn(dir_).empty());
}

}  // namespace
}  // namespace store
