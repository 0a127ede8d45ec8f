#include "fileio/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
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

// Replacing through a link: a link to a regular file (directly, relative, or by way of
// another link) has that file replaced and stays a link; its mode is kept without set-id
// bits and within what the caller keeps. A dangling link gets a new private file where it
// points. A link to anything else, or a loop, is refused with the link's name and leaves
// both the link and what it points at as they were.
struct LinkCase {
    const char* name;
    // Makes what the link points at in `other` (a second folder) and returns the link text.
    std::function<std::string(const std::string& other)> make;
    unsigned keepBits;
    int refusedWith;        // 0: replaced
    unsigned expectedMode;  // of the file replaced, when replaced
};

const LinkCase kLinkCases[] = {
    {"ToAGroupSharedFile",
     [](const std::string& other) {
         std::ofstream(other + "/real") << "old";
         ::chmod((other + "/real").c_str(), 0664);
         return other + "/real";
     },
     0777, 0, 0664},
    {"ToASetIdFileLosesTheSetIdBits",
     [](const std::string& other) {
         std::ofstream(other + "/real") << "old";
         ::chmod((other + "/real").c_str(), 04750);
         return other + "/real";
     },
     0777, 0, 0750},
    {"ToAFileKeptOwnerOnly",  // the settings file keeps no bits of group and others
     [](const std::string& other) {
         std::ofstream(other + "/real") << "old";
         ::chmod((other + "/real").c_str(), 0644);
         return other + "/real";
     },
     0600, 0, 0600},
    {"ByWayOfARelativeLink",
     [](const std::string& other) {
         std::ofstream(other + "/real") << "old";
         ::chmod((other + "/real").c_str(), 0640);
         ::symlink("real", (other + "/hop").c_str());
         return other + "/hop";
     },
     0777, 0, 0640},
    {"Dangling", [](const std::string& other) { return other + "/real"; }, 0777, 0, 0600},
    {"ToADevice", [](const std::string&) { return std::string("/dev/null"); }, 0777,
     kErrNotRegularFile, 0},
    {"ToAFifo",
     [](const std::string& other) {
         ::mkfifo((other + "/real").c_str(), 0666);
         return other + "/real";
     },
     0777, kErrNotRegularFile, 0},
    {"ToAFolder",
     [](const std::string& other) {
         std::filesystem::create_directory(other + "/real");
         return other + "/real";
     },
     0777, kErrNotRegularFile, 0},
    {"InALoop",
     [](const std::string& other) {
         ::symlink((other + "/real").c_str(), (other + "/real").c_str());
         return other + "/real";
     },
     0777, ELOOP, 0},
};

class ReplaceThroughLink : public ReplaceFileTest,
                           public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ReplaceThroughLink, FollowsToARegularFileAndRefusesAnythingElse) {
    const LinkCase& c = GetParam();
    const std::string other = Path("elsewhere");
    std::filesystem::create_directory(other);
    const std::string link = Path("corrim.tre");
    const std::string text = c.make(other);
    ASSERT_EQ(::symlink(text.c_str(), link.c_str()), 0);
    const std::string real = other + "/real";
    struct stat before {};
    const bool hadReal = ::lstat(real.c_str(), &before) == 0;

    if (c.refusedWith != 0) {
        try {
            ReplaceFile(env_, link, "new", c.keepBits);
            ADD_FAILURE() << "replaced";
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.code(), c.refusedWith);
            EXPECT_EQ(e.path(), link);
            EXPECT_NE(std::string(e.what()).find(link), std::string::npos) << e.what();
        }
        struct stat after {};
        EXPECT_EQ(hadReal, ::lstat(real.c_str(), &after) == 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
    } else {
        ReplaceFile(env_, link, "new", c.keepBits);
        EXPECT_EQ(ReadFile(link), "new");
        EXPECT_EQ(ModeOf(real), c.expectedMode);
        EXPECT_NE(ReadFile(real), "old");
    }
    // The link stays a link, with its own text, and no temporary file is left anywhere.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), text);
    EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"corrim.tre", "elsewhere"}));
    for (const std::string& name : FilesIn(other)) EXPECT_NE(name.front(), '.') << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceThroughLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO (or device) under the name itself is refused as well: nothing takes its place.
TEST_F(ReplaceFileTest, AFifoUnderTheNameIsRefused) {
    const std::string path = Path("links.txt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    try {
        ReplaceFile(env_, path, "x");
        ADD_FAILURE() << "replaced";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.code(), kErrNotRegularFile);
        EXPECT_EQ(e.path(), path);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
}  // namespace fileio
