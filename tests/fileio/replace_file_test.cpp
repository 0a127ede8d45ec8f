#include "fileio/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "fault_injection_env.h"
#include "fileio/file_path.h"
#include "temp_dir.h"

namespace fileio {
namespace {

using store::TempDirTest;

TEST(FilePath, SplitsFolderAndName) {
    EXPECT_EQ(FolderOf("/a/b/c.db"), "/a/b");
    EXPECT_EQ(FolderOf("/c.db"), "/");
    EXPECT_EQ(FolderOf("c.db"), ".");
    EXPECT_EQ(BaseNameOf("/a/b/c.db"), "c.db");
    EXPECT_EQ(BaseNameOf("c.db"), "c.db");
}

class ReplaceFileTest : public TempDirTest {
  protected:
    std::size_t FilesInDir() const { return FilesIn(dir_).size(); }
    unsigned ModeOf(const std::string& path) const {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    FaultInjectionEnv env_;
};

TEST_F(ReplaceFileTest, NewFileIsPrivateAndExistingFileKeepsItsMode) {
    const std::string path = Path("CV.INI");
    ReplaceFile(env_, path, "a=1\r\n");
    EXPECT_EQ(ReadFile(path), "a=1\r\n");
    EXPECT_EQ(ModeOf(path), 0600u);

    ::chmod(path.c_str(), 0640);
    ReplaceFile(env_, path, "a=2\r\n");
    EXPECT_EQ(ReadFile(path), "a=2\r\n");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(FilesInDir(), 1u);
    EXPECT_GE(env_.Syncs(), 2);
    EXPECT_GE(env_.DirSyncs(), 2);
}

struct Fault {
    const char* name;
    std::function<void(FaultInjectionEnv&)> inject;
};

class ReplaceFileFaults : public ReplaceFileTest, public ::testing::WithParamInterface<Fault> {};

// Whatever fails, the old contents stay and no temporary file is left behind.
TEST_P(ReplaceFileFaults, LeaveTheTargetAsItWas) {
    const std::string path = Path("corrim.tre");
    WriteFile(path, "old\r\n");
    GetParam().inject(env_);
    EXPECT_THROW(ReplaceFile(env_, path, std::string(100000, 'x')), FileSystemError);
    EXPECT_EQ(ReadFile(path), "old\r\n");
    EXPECT_EQ(FilesInDir(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceFileFaults,
    ::testing::Values(Fault{"DiskFull", [](FaultInjectionEnv& e) { e.FailWriteAfterBytes(10); }},
                      Fault{"SyncFails", [](FaultInjectionEnv& e) { e.FailSyncs(true); }},
                      Fault{"RenameFails", [](FaultInjectionEnv& e) { e.FailRenames(true); }},
                      Fault{"CreateFails", [](FaultInjectionEnv& e) { e.FailOpenFor("/."); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceFileTest, TemporaryNameCarriesTheProcessId) {
    const std::string path = Path("corrim.key");
    env_.FailRenames(true);
    std::string seen;
    try {
        ReplaceFile(env_, path, "x");
    } catch (const FileSystemError& e) {
        seen = e.path();
    }
    EXPECT_EQ(seen.rfind(ReplaceTempPrefix(path) + std::to_string(::getpid()) + ".", 0), 0u)
        << seen;
}

TEST_F(ReplaceFileTest, ReadWholeFileTable) {
    WriteFile(Path("small"), "abc");
    EXPECT_EQ(ReadWholeFile(env_, Path("small"), 3), "abc");
    EXPECT_EQ(ReadWholeFile(env_, Path("missing"), 3), std::nullopt);
    try {
        ReadWholeFile(env_, Path("small"), 2);
        ADD_FAILURE() << "no error";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.code(), EFBIG);
    }
    // A device that never ends is refused after the limit, not read for ever.
    EXPECT_THROW(ReadWholeFile(env_, "/dev/zero", 1 << 20), FileSystemError);
}

}  // namespace
}  // namespace fileio
