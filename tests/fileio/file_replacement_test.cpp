// The streaming replacement under faults: whichever step fails, the file replaced keeps its
// bytes (or, once renamed, holds all the new ones), no temporary file is left, and the error
// is the failed step's own.
#include "fileio/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "fault_injection_env.h"
#include "fileio/file_path.h"
#include "temp_dir.h"

namespace fileio {
namespace {

using store::TempDirTest;

constexpr std::size_t kPiece = 256 * 1024;
constexpr int kPieces = 4;

std::string Piece(int i) {
    return std::string(kPiece, static_cast<char>('a' + i));
}

std::string AllPieces() {
    std::string all;
    for (int i = 0; i < kPieces; ++i) all += Piece(i);
    return all;
}

class FileReplacementTest : public TempDirTest {
  protected:
    // A replacement of target whose temporary file is either named by the replacement itself
    // or made by the caller (as the database's close makes its own).
    void Start(std::optional<FileReplacement>& file, bool callerNamesIt) {
        if (!callerNamesIt) {
            file.emplace(env_, target_);
            return;
        }
        file.emplace(env_, target_, [this](const std::string& folder) {
            const std::string path = folder + "/.made.tmp";
            env_.Open(path, OpenMode::kCreateExclusive)->Close();
            return path;
        });
    }

    void SetUp() override {
        TempDirTest::SetUp();
        target_ = Path("corrim.db");
    }

    FaultInjectionEnv env_;
    std::string target_;
};

TEST_F(FileReplacementTest, PiecesArriveInOrderAndTheFileKeepsItsMode) {
    WriteFile(target_, "old");
    ::chmod(target_.c_str(), 0640);
    for (const bool callerNamesIt : {false, true}) {
        std::optional<FileReplacement> file;
        Start(file, callerNamesIt);
        EXPECT_EQ(FolderOf(file->Temporary()), dir_);
        for (int i = 0; i < kPieces; ++i) file->Write(Piece(i));
        // Nothing of the new bytes shows under the name before the commit.
        EXPECT_EQ(ReadFile(target_), "old");
        file->Commit();
        EXPECT_EQ(ReadFile(target_), AllPieces());
        struct stat st {};
        ASSERT_EQ(::stat(target_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"corrim.db"});
        WriteFile(target_, "old");
    }
}

enum class Named { kTemporary, kFolder };

struct CommitFault {
    const char* name;
    std::function<void(FaultInjectionEnv&)> inject;
    int code;
    Named names;     // what the error names
    bool committed;  // the new bytes are in place all the same (the rename was done)
};

const CommitFault kCommitFaults[] = {
    {"CreateFails", [](FaultInjectionEnv& e) { e.FailOpenFor("/.", EACCES); }, EACCES,
     Named::kTemporary, false},
    {"DiskFullAtTheFirstPiece", [](FaultInjectionEnv& e) { e.FailWriteAfterBytes(0); }, ENOSPC,
     Named::kTemporary, false},
    {"DiskFullInALaterPiece", [](FaultInjectionEnv& e) { e.FailWriteAfterBytes(3 * kPiece + 100); },
     ENOSPC, Named::kTemporary, false},
    {"SyncFails", [](FaultInjectionEnv& e) { e.FailSyncs(true); }, EIO, Named::kTemporary, false},
    {"RenameFails", [](FaultInjectionEnv& e) { e.FailRenames(true, EBUSY); }, EBUSY,
     Named::kTemporary, false},
    // After the rename the new file is whole in place; the failure is still reported.
    {"FolderSyncFails", [](FaultInjectionEnv& e) { e.FailFolderSyncs(true); }, EIO, Named::kFolder,
     true},
};

class FileReplacementFaults : public FileReplacementTest,
                              public ::testing::WithParamInterface<std::tuple<CommitFault, bool>> {
};

TEST_P(FileReplacementFaults, LeaveTheTargetWholeAndNoTemporaryFile) {
    const auto& [fault, callerNamesIt] = GetParam();
    WriteFile(target_, "old");
    fault.inject(env_);
    std::string temporary;
    try {
        std::optional<FileReplacement> file;
        Start(file, callerNamesIt);
        temporary = file->Temporary();
        for (int i = 0; i < kPieces; ++i) file->Write(Piece(i));
        file->Commit();
        ADD_FAILURE() << "committed";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.code(), fault.code) << e.what();
        if (fault.names == Named::kFolder) {
            EXPECT_EQ(e.path(), dir_);
        } else {
            EXPECT_EQ(FolderOf(e.path()), dir_) << e.path();
            EXPECT_NE(e.path(), target_);
            if (!temporary.empty()) {
                EXPECT_EQ(e.path(), temporary);
            }
        }
        // The replacement's own temporaries tell that none could be made; a caller's maker
        // reports in its own words.
        const bool notCreated = dynamic_cast<const TemporaryNotCreated*>(&e) != nullptr;
        EXPECT_EQ(notCreated, !callerNamesIt && temporary.empty());
    }
    EXPECT_EQ(ReadFile(target_), fault.committed ? AllPieces() : "old");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"corrim.db"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacementFaults,
                         ::testing::Combine(::testing::ValuesIn(kCommitFaults), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_CallersTemporary"
                                                             : "_OwnTemporary");
                         });

// A writer that stops half-way (its own error, or a change of mind) leaves nothing behind.
TEST_F(FileReplacementTest, DestroyedWithoutCommitRemovesItsTemporaryFile) {
    WriteFile(target_, "old");
    for (const bool callerNamesIt : {false, true}) {
        {
            std::optional<FileReplacement> file;
            Start(file, callerNamesIt);
            file->Write(Piece(0));
            EXPECT_EQ(FilesIn(dir_).size(), 2u);
        }
        EXPECT_EQ(ReadFile(target_), "old");
        EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"corrim.db"});
    }
}

// The writer looks at the target between the sync and the rename and may put the new file
// under another name beside it; the target it left alone keeps its bytes.
TEST_F(FileReplacementTest, FinishedFileCanGoUnderAnotherNameBesideTheTarget) {
    WriteFile(target_, "theirs");
    FileReplacement file(env_, target_);
    file.Write(Piece(0));
    file.Finish();
    EXPECT_THROW(file.Out(), std::logic_error);  // nothing more is written after the sync
    file.RenameOver(Path("1.corrim.db"));
    file.SyncFolder();
    EXPECT_EQ(ReadFile(target_), "theirs");
    EXPECT_EQ(ReadFile(Path("1.corrim.db")), Piece(0));
    EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"1.corrim.db", "corrim.db"}));
}

}  // namespace
}  // namespace fileio
