/*
 * Tests saving a category tree to a text file and loading it back. Each category is a line ending
 * in CR LF, indented by one blank per level. Saves go through the real file system or through one
 * that fails on demand, and after a failure the old file must be unchanged and alone in its
 * directory. Loading is tested on missing, endless and malformed files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fileio/file_env.h"
#include "store/category_tree.h"
#include "store/file_stream_error.h"
#include "tests/fileio/fault_injection_env.h"
#include "tests/store/temp_dir.h"

namespace store {
namespace {

using fileio::FaultInjectionEnv;

using Tree = std::vector<CategoryNode>;

class CategoryTreeFileTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        path_ = Path("corrim.tre");
    }

    // Saves through the faulty file system; expects the error and returns its message.
    std::string FailedSaveMessage() {
        try {
            SaveTreeToFile(faulty_, path_, tree_);
        } catch (const EFileStreamError& e) {
            return e.what();
        }
        // Reached only when the save didn't throw. The failure is non-fatal, so the empty message
        // is still returned and compared by the caller.
        ADD_FAILURE() << "the save reported no error";
        return {};
    }

    FileEnv& env_ = FileEnv::Default();
    FaultInjectionEnv faulty_;
    std::string path_;
    // A holds C, and B stands beside A, so the saved lines go one level down and come back up.
    const Tree tree_{{"A", {{"C", {}}}}, {"B", {}}};
};

TEST_F(CategoryTreeFileTest, SavesTheExactBytesAndReadsThemBack) {
    SaveTreeToFile(env_, path_, tree_);
    EXPECT_EQ(ReadFile(path_), "A\r\n C\r\nB\r\n");
    EXPECT_EQ(LoadTreeFromFile(env_, path_), tree_);
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"corrim.tre"});
}

TEST_F(CategoryTreeFileTest, ReplacesAnOlderFileAndWritesAnEmptyTreeAsAnEmptyFile) {
    WriteFile(path_, "Old\r\n Tree\r\n");
    SaveTreeToFile(env_, path_, {});
    EXPECT_EQ(ReadFile(path_), "");
    EXPECT_TRUE(LoadTreeFromFile(env_, path_).empty());
}

TEST_F(CategoryTreeFileTest, AFailedSaveLeavesTheOldFileIntact) {
    WriteFile(path_, "Old\r\n Tree\r\n");

    // The whole text is 10 bytes. Four let "A", its line end and the blank before "C" through, so
    // the save breaks off inside the second line.
    faulty_.FailWriteAfterBytes(4);
    EXPECT_EQ(FailedSaveMessage(), "Cannot write file " + path_ + ": No space left on device");
    EXPECT_EQ(ReadFile(path_), "Old\r\n Tree\r\n");

    // Without the reset the write would fail again before the sync is reached, with the message
    // for a full disk.
    faulty_.Reset();
    faulty_.FailSyncs(true);
    EXPECT_EQ(FailedSaveMessage(), "Cannot write file " + path_ + ": Input/output error");
    EXPECT_EQ(ReadFile(path_), "Old\r\n Tree\r\n");

    faulty_.Reset();
    // Here the new content is written in full and only the last step fails. The old file survives
    // because the save builds the new one under another name first.
    faulty_.FailRenames(true);
    EXPECT_EQ(FailedSaveMessage(), "Cannot write file " + path_ + ": Input/output error");
    EXPECT_EQ(ReadFile(path_), "Old\r\n Tree\r\n");

    // One look at the directory covers all three failed saves.
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"corrim.tre"})
        << "an unfinished file was left behind";
}

TEST_F(CategoryTreeFileTest, ReportsFilesThatCannotBeMadeOrOpened) {
    // The directory "missing" doesn't exist, so the file can't even be created.
    const std::string nowhere = Path("missing/corrim.tre");
    try {
        SaveTreeToFile(env_, nowhere, tree_);
        ADD_FAILURE() << "no error";
    } catch (const EFileStreamError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + nowhere);
    }
    // Nothing was saved at path_ in this test, so opening it fails.
    try {
        LoadTreeFromFile(env_, path_);
        ADD_FAILURE() << "no error";
    } catch (const EFileStreamError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file " + path_ + ": No such file or directory");
    }
}

// A tree file that is really a device is refused without being read.
TEST_F(CategoryTreeFileTest, RefusesAFileThatNeverEnds) {
    // /dev/zero yields zero bytes without end, so a loader reading up to the end of the file would
    // never return.
    ASSERT_EQ(::symlink("/dev/zero", path_.c_str()), 0);
    try {
        LoadTreeFromFile(env_, path_);
        ADD_FAILURE() << "no error";
    } catch (const EFileStreamError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file " + path_ + ": Not a regular file");
    }
}

TEST_F(CategoryTreeFileTest, AMalformedFileKeepsTheCategoriesBeforeTheBadLine) {
    // B has one blank, so a line below it may have two at most; the three before "C" skip a level.
    // D is good in itself but comes after the bad line and is not loaded.
    WriteFile(path_, "A\r\n B\r\n   C\r\nD\r\n");
    Tree tree;
    // This overload fills the caller's tree, so what was read before the throw can still be looked
    // at.
    EXPECT_THROW(LoadTreeFromFile(env_, path_, tree), ETreeFormatError);
    EXPECT_EQ(tree, (Tree{{"A", {{"B", {}}}}}));
}

}  // namespace
}  // namespace store
