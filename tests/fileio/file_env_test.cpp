#include "fileio/file_env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "fault_injection_env.h"
#include "temp_dir.h"

namespace fileio {
namespace {

using store::TempDirTest;

class PosixFileEnvTest : public TempDirTest {
  protected:
    FileEnv& env_ = FileEnv::Default();

    int ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const FileSystemError& e) {
            return e.code();
        }
        return 0;
    }
};

TEST_F(PosixFileEnvTest, OpenModes) {
    EXPECT_EQ(ErrorOf([&] { env_.Open(Path("missing"), OpenMode::kRead); }), ENOENT);
    EXPECT_EQ(ErrorOf([&] { env_.Open(Path("missing"), OpenMode::kReadWrite); }), ENOENT);
    {
        auto f = env_.Open(Path("new"), OpenMode::kCreateExclusive);
        f->Write("hello", 5);
        f->Close();
    }
    struct stat st;
    ASSERT_EQ(::stat(Path("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ErrorOf([&] { env_.Open(Path("new"), OpenMode::kCreateExclusive); }), EEXIST);

    auto rw = env_.Open(Path("new"), OpenMode::kReadWrite);
    EXPECT_EQ(rw->Size(), 5);
    rw->Seek(1);
    char buf[16] = {};
    EXPECT_EQ(rw->Read(buf, sizeof buf), 4u);  // short only at the end
    EXPECT_STREQ(buf, "ello");
    EXPECT_EQ(rw->Tell(), 5);
    rw->Truncate(2);
    rw->Close();
    env_.Open(Path("new"), OpenMode::kCreate)->Close();  // empties
    EXPECT_EQ(ReadFile(Path("new")), "");
}

TEST_F(PosixFileEnvTest, ReadAtReadsWhereAskedAndStopsAtTheEnd) {
    WriteFile(Path("f"), "0123456789");
    auto f = env_.Open(Path("f"), OpenMode::kRead);
    char buffer[8] = {};
    EXPECT_EQ(f->ReadAt(3, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_EQ(f->ReadAt(7, buffer, 8), 3u);  // the end of the file
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(f->ReadAt(20, buffer, 8), 0u);
}

TEST_F(PosixFileEnvTest, ReadOnlyMeansNoWriteBitForAnyone) {
    WriteFile(Path("f"), "x");
    EXPECT_FALSE(env_.IsReadOnly(Path("f")));
    ::chmod(Path("f").c_str(), 0444);
    EXPECT_TRUE(env_.IsReadOnly(Path("f")));
    ::chmod(Path("f").c_str(), 0244);
    EXPECT_FALSE(env_.IsReadOnly(Path("f")));
    EXPECT_FALSE(env_.IsReadOnly(Path("missing")));
}

TEST_F(PosixFileEnvTest, StatSeesARewriteWithinTheSameSecond) {
    EXPECT_FALSE(env_.Stat(Path("f")).exists);
    EXPECT_FALSE(env_.Exists(Path("f")));
    WriteFile(Path("f"), "one");
    const FileStamp first = env_.Stat(Path("f"));
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 3);
    // Another file renamed over it: a new inode, whatever the clock says.
    WriteFile(Path("g"), "two");
    env_.Rename(Path("g"), Path("f"));
    EXPECT_NE(env_.Stat(Path("f")), first);
}

TEST_F(PosixFileEnvTest, RemoveAndMakeDirTolerateWhatIsAlreadyDone) {
    EXPECT_NO_THROW(env_.Remove(Path("missing")));
    env_.MakeDir(Path("d"));
    EXPECT_NO_THROW(env_.MakeDir(Path("d")));
    struct stat st;
    ASSERT_EQ(::stat(Path("d").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    WriteFile(Path("file"), "");
    EXPECT_EQ(ErrorOf([&] { env_.MakeDir(Path("file")); }), ENOTDIR);
    EXPECT_NO_THROW(env_.SyncDir(dir_));
}

// Copies [at, at + n) of from to the position of to, asking again after short copies.
std::size_t CopyAll(FileEnv& env, File& from, int64_t at, File& to, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const std::size_t got = env.CopyRange(from, at + static_cast<int64_t>(done), to, n - done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

std::string Pattern(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
    return bytes;
}

TEST_F(PosixFileEnvTest, CopyRangeCopiesWhereAskedToThePositionOfTheTarget) {
    // Several megabytes from an offset inside a block to the same place inside a block of the
    // target, as the database's pack copies its unchanged ranges; then a piece at the end.
    const std::string source = Pattern(5 * 1024 * 1024 + 123);
    WriteFile(Path("from"), source);
    auto from = env_.Open(Path("from"), OpenMode::kRead);
    auto to = env_.Open(Path("to"), OpenMode::kCreate);
    to->Write("head", 4);
    to->Seek(8);
    EXPECT_EQ(CopyAll(env_, *from, 8, *to, 4 * 1024 * 1024), 4u * 1024 * 1024);
    EXPECT_EQ(to->Tell(), 8 + 4 * 1024 * 1024);
    // Past the end of the source: what there is, then nothing.
    EXPECT_EQ(CopyAll(env_, *from, static_cast<int64_t>(source.size()) - 3, *to, 100), 3u);
    EXPECT_EQ(env_.CopyRange(*from, static_cast<int64_t>(source.size()), *to, 100), 0u);
    to->Close();
    const std::string copied = ReadFile(Path("to"));
    ASSERT_EQ(copied.size(), 8u + 4 * 1024 * 1024 + 3);
    EXPECT_EQ(copied.substr(0, 4), "head");
    EXPECT_EQ(copied.substr(4, 4), std::string(4, '\0'));
    EXPECT_TRUE(copied.substr(8, 4 * 1024 * 1024) == source.substr(8, 4 * 1024 * 1024));
    EXPECT_EQ(copied.substr(copied.size() - 3), source.substr(source.size() - 3));
}

// Files that wrap another file (here those of the fault-injecting env) are no descriptors of
// the real file system's own: the range copy goes through a buffer.
TEST_F(PosixFileEnvTest, CopyRangeWithFilesThatAreNoDescriptorsGoesThroughABuffer) {
    FaultInjectionEnv wrapping;
    WriteFile(Path("from"), Pattern(3000));
    auto from = wrapping.Open(Path("from"), OpenMode::kRead);
    auto to = wrapping.Open(Path("to"), OpenMode::kCreate);
    to->Write("ab", 2);
    EXPECT_EQ(CopyAll(env_, *from, 1000, *to, 1500), 1500u);
    EXPECT_EQ(CopyAll(env_, *from, 2990, *to, 100), 10u);  // the end of the source
    to->Close();
    EXPECT_EQ(wrapping.Copies(), 0);
    EXPECT_EQ(wrapping.BytesWritten(), 2 + 1500 + 10);  // all through Write
    EXPECT_EQ(ReadFile(Path("to")),
              "ab" + Pattern(3000).substr(1000, 1500) + Pattern(3000).substr(2990));
}

}  // namespace
}  // namespace fileio
