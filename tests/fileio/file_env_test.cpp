#include "fileio/file_env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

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

}  // namespace
}  // namespace fileio
