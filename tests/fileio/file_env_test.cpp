#include "fileio/file_env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// A file that lives in memory: not a descriptor, so range copies to and from it go through a
// buffer.
class MemoryFile : public File {
  public:
    explicit MemoryFile(std::string bytes = "") : bytes_(std::move(bytes)) {}
    std::size_t Read(void* buffer, std::size_t n) override {
        const std::size_t got = ReadAt(position_, buffer, n);
        position_ += static_cast<int64_t>(got);
        return got;
    }
    std::size_t ReadAt(int64_t offset, void* buffer, std::size_t n) override {
        if (offset >= static_cast<int64_t>(bytes_.size())) return 0;
        const std::size_t got = std::min(n, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, got);
        return got;
    }
    void Write(const void* buffer, std::size_t n) override {
        bytes_.replace(static_cast<std::size_t>(position_), n, static_cast<const char*>(buffer), n);
        position_ += static_cast<int64_t>(n);
    }
    void Seek(int64_t offset) override { position_ = offset; }
    int64_t Tell() override { return position_; }
    int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
    void Truncate(int64_t size) override { bytes_.resize(static_cast<std::size_t>(size)); }
    void Sync() override {}
    void Close() override {}
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    int64_t position_ = 0;
};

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

TEST_F(PosixFileEnvTest, CopyRangeWithFilesThatAreNoDescriptorsGoesThroughABuffer) {
    MemoryFile memory(Pattern(3000));
    auto to = env_.Open(Path("to"), OpenMode::kCreate);
    EXPECT_EQ(CopyAll(env_, memory, 1000, *to, 1500), 1500u);
    to->Close();
    EXPECT_EQ(ReadFile(Path("to")), Pattern(3000).substr(1000, 1500));

    WriteFile(Path("from"), "0123456789");
    auto from = env_.Open(Path("from"), OpenMode::kRead);
    MemoryFile target("ab");
    target.Seek(2);
    EXPECT_EQ(CopyAll(env_, *from, 4, target, 100), 6u);
    EXPECT_EQ(target.bytes(), "ab456789");
}

}  // namespace
}  // namespace fileio
