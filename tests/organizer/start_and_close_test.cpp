#include <QPlainTextEdit>
#include <filesystem>

#include "../fileio/fault_injection_env.h"
#include "organizer/editor/memo_edit.h"
#include "organizer_fixture.h"

namespace organizer_testing {
namespace {

class StartAndCloseTest : public OrganizerTest {
  protected:
    std::string Cell(int row, int column) const {
        return List().topLevelItem(row)->text(column).toStdString();
    }
    std::string StartText() const {
        return common::DateTimeTextFormat(QLocale(QLocale::English, QLocale::UnitedStates))
            .Format(common::FromQDateTime(StartTime()));
    }
};

TEST_F(StartAndCloseTest, FirstRunMakesTheDefaultCategoryAndDocument) {
    Start();

    EXPECT_EQ(TreeOutline(Tree()), "Default Category\n");
    ASSERT_NE(Tree().currentItem(), nullptr);
    EXPECT_EQ(Tree().currentItem()->text(0), "Default Category");
    ASSERT_EQ(List().topLevelItemCount(), 1);
    EXPECT_EQ(Cell(0, 0), "Default Document.");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(Cell(0, 2), StartText());
    EXPECT_EQ(Cell(0, 3), StartText());
    EXPECT_TRUE(Find<MemoEdit>("MemoPad")->isEnabled());

    EXPECT_EQ(ReadFile(TreeFile()), "Default Category\r\n");
    ASSERT_EQ(StoredKeys(), std::vector<std::string>{"Default Category_Default Document."});
    auto record = common::DecodeDocumentRecord(StoredValue("Default Category_Default Document."));
    auto lines = common::SplitHeaderLines(record.header);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Default Document.");
    EXPECT_EQ(lines[1], "");
    const std::string start = common::DateTimeToValueText(common::FromQDateTime(StartTime()));
    EXPECT_EQ(lines[2], start);
    EXPECT_EQ(lines[3], start);
    EXPECT_EQ(lines[4], "0|");
    EXPECT_EQ(record.text, "");
}

TEST_F(StartAndCloseTest, CloseWritesTheOpenDocumentTreeLinksAndSettingsInOrder) {
    Start();
    auto& memo = *Find<MemoEdit>("MemoPad");
    memo.SetText("changed\r\ntext");
    memo.SetModified(true);
    std::filesystem::remove(TreeFile());
    std::filesystem::remove(SettingsFile());

    ASSERT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);

    // Read before the database is opened again, which rewrites it.
    auto time = [](const std::string& path) { return std::filesystem::last_write_time(path); };
    EXPECT_LE(time(DatabaseFile()), time(TreeFile()));
    EXPECT_LE(time(TreeFile()), time(KeyFile()));
    EXPECT_LE(time(KeyFile()), time(SettingsFile()));
    auto record = common::DecodeDocumentRecord(StoredValue("Default Category_Default Document."));
    EXPECT_EQ(record.text, "changed\r\ntext");
    EXPECT_EQ(ReadFile(TreeFile()), "Default Category\r\n");
    EXPECT_EQ(ReadFile(KeyFile()), "");
    EXPECT_NE(ReadFile(SettingsFile()).find("LastCategoryName=Default Category\n"),
              std::string::npos);
}

TEST_F(StartAndCloseTest, TreeFileAndLastCategoryChooseTheListedCategory) {
    WriteFile(TreeFile(), "Work\r\n Projects\r\n Misc\r\nHome\r\n");
    StoreRecords({{"Work_Projects_Plan", Record("Plan", "first\r\nsecond")},
                  {"Work_Projects_Sub_Deep", Record("Deep")},
                  {"WORK_PROJECTS_apple", Record("apple")},
                  {"Work_Misc_Other", Record("Other")}});
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=work_projects\r\n");

    Start();

    EXPECT_EQ(TreeOutline(Tree()), "Work\n Projects\n Misc\nHome\n");
    ASSERT_NE(Tree().currentItem(), nullptr);
    EXPECT_EQ(Tree().currentItem()->text(0), "Projects");
    // Sorted by name without regard to case; the subcategory's document is not listed.
    ASSERT_EQ(List().topLevelItemCount(), 2);
    EXPECT_EQ(Cell(0, 0), "apple");
    EXPECT_EQ(Cell(1, 0), "Plan");
    EXPECT_EQ(Find<MemoEdit>("MemoPad")->Text(), "");
    List().setCurrentItem(List().topLevelItem(1));
    form_->LoadDocumentFromList();
    EXPECT_EQ(Find<MemoEdit>("MemoPad")->Text(), "first\r\nsecond");
}

TEST_F(StartAndCloseTest, WithoutLastCategoryTheFirstTopLevelCategoryIsListed) {
    WriteFile(TreeFile(), "Alpha\r\nBeta\r\n");
    StoreRecords({{"Alpha_Note", Record("Note", "alpha text")}});

    Start();

    EXPECT_EQ(Tree().currentItem()->text(0), "Alpha");
    ASSERT_EQ(List().topLevelItemCount(), 1);
    EXPECT_EQ(Find<MemoEdit>("MemoPad")->Text(), "alpha text");
}

class RebuildTest : public StartAndCloseTest, public ::testing::WithParamInterface<bool> {};

// A missing tree file and an empty one both rebuild the tree from the document keys.
TEST_P(RebuildTest, TreeIsRebuiltFromTheKeys) {
    if (GetParam()) WriteFile(TreeFile(), "");
    StoreRecords({{"A_B_Notes", Record("Notes")},
                  {"A_Notesx_Notes", Record("Notes")},
                  {"Single", Record("Single")}});

    Start();

    EXPECT_EQ(TreeOutline(Tree()), "A\n B\n Notesx\nSingle\n");
    EXPECT_EQ(Tree().currentItem()->text(0), "A");
    EXPECT_EQ(List().topLevelItemCount(), 0);
    EXPECT_FALSE(Find<MemoEdit>("MemoPad")->isEnabled());
    // Rebuilding writes no tree file; the close does.
    EXPECT_EQ(ReadFile(TreeFile()), "");
    form_->close();
    EXPECT_EQ(ReadFile(TreeFile()), "A\r\n B\r\n Notesx\r\nSingle\r\n");
}
INSTANTIATE_TEST_SUITE_P(MissingOrEmptyTreeFile, RebuildTest, ::testing::Bool());

TEST_F(StartAndCloseTest, DamagedTreeFileIsReportedKeptInPartAndNotOverwritten) {
    const std::string damaged = "Work\r\n Projects\r\n   TooDeep\r\nHome\r\n";
    WriteFile(TreeFile(), damaged);
    StoreRecords({{"Work_Note", Record("Note")}});
    messages_.ExpectError("Invalid tree view format");

    Start();

    EXPECT_EQ(TreeOutline(Tree()), "Work\n Projects\n");
    // The steps after the failed one do not run: nothing is listed.
    EXPECT_EQ(List().topLevelItemCount(), 0);
    ASSERT_TRUE(form_->close());
    EXPECT_EQ(ReadFile(TreeFile()), damaged);
    EXPECT_NE(ReadFile(SettingsFile()).find("[WindowAttributes]"), std::string::npos);
}

TEST_F(StartAndCloseTest, DamagedRecordIsReportedAndNeverOverwritten) {
    std::string damaged = Record("Broken", "some text");
    damaged[0] = '\x7F';  // the header length runs past the end
    WriteFile(TreeFile(), "Box\r\n");
    StoreRecords({{"Box_Broken", damaged}});
    messages_.ExpectError("Damaged document record");

    Start();

    ASSERT_EQ(List().topLevelItemCount(), 1);
    EXPECT_EQ(Cell(0, 0), "Broken");
    EXPECT_EQ(Cell(0, 2), " ");
    auto& memo = *Find<MemoEdit>("MemoPad");
    EXPECT_FALSE(memo.isEnabled());
    form_->CheckEnabled();
    EXPECT_FALSE(memo.isEnabled());
    // Even a change forced past the disabled editor is not saved over the record.
    memo.SetModified(true);
    form_->CheckToSaveUpdatedDocument();
    ASSERT_TRUE(form_->close());
    EXPECT_EQ(StoredValue("Box_Broken"), damaged);
}

TEST_F(StartAndCloseTest, FailedCloseKeepsTheWindowOpenWritesSettingsAndGoesOnLater) {
    WriteFile(TreeFile(), "Box\r\n");
    StoreRecords({{"Box_Doc", Record("Doc", "text")}});
    Start();
    auto& memo = *Find<MemoEdit>("MemoPad");
    memo.SetText("edited");
    memo.SetModified(true);
    // A last-modified cell that is no date makes the save fail.
    List().topLevelItem(0)->setText(3, "not a date");
    std::filesystem::remove(SettingsFile());
    messages_.ExpectError("'not a date' is not a valid date and time");

    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(closedCount_, 0);
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
    EXPECT_TRUE(memo.Modified());

    List().topLevelItem(0)->setText(3, List().topLevelItem(0)->text(2));
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);
    EXPECT_EQ(common::DecodeDocumentRecord(StoredValue("Box_Doc")).text, "edited");
}

// One document open over a file system that fails writes on demand.
class FailingCloseTest : public StartAndCloseTest {
  protected:
    void SetUp() override {
        fileEnv_ = &env_;
        WriteFile(TreeFile(), "Box\r\n");
        StoreRecords({{"Box_Doc", Record("Doc", "text")}});
        Start();
    }
    void TearDown() override { form_.reset(); }  // before the file system it goes through
    void Edit(const std::string& text) {
        auto& memo = *Find<MemoEdit>("MemoPad");
        memo.SetText(text);
        memo.SetModified(true);
    }
    std::string StoredText() { return common::DecodeDocumentRecord(StoredValue("Box_Doc")).text; }

    fileio::FaultInjectionEnv env_;
};

// A close that failed at a later write still saves an edit made after it: every attempt
// writes everything again, the open document first.
TEST_F(FailingCloseTest, EveryCloseAttemptSavesTheOpenDocumentFirst) {
    Edit("first edit");
    // The document is stored; the URL list file, a later write, cannot be.
    env_.FailOpenFor("corrim.key");
    messages_.ExpectError("");
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(StoredText(), "first edit");

    Edit("second edit");
    env_.Reset();
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);
    EXPECT_EQ(StoredText(), "second edit");
    EXPECT_EQ(ReadFile(KeyFile()), "");
}

// When the writes keep failing the user can still leave: a second close asks whether to quit
// without saving; No keeps the window with the edit, Yes closes it and writes nothing more.
TEST_F(FailingCloseTest, ACloseThatFailsAgainAsksToQuitWithoutSaving) {
    Edit("unsaved");
    env_.FailRenames(true, EROFS);
    const std::string question = "The changes could not be saved. Quit without saving them?";
    messages_.ExpectError("").ExpectError("");
    EXPECT_FALSE(form_->close());
    messages_.ExpectError("").ExpectError("").ExpectAsk(platform::BoxKind::kWarning, question,
                                                        platform::Answer::kNo);
    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(Find<MemoEdit>("MemoPad")->Modified());
    EXPECT_EQ(closedCount_, 0);
    messages_.ExpectError("").ExpectError("").ExpectAsk(platform::BoxKind::kWarning, question,
                                                        platform::Answer::kYes);
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);
    EXPECT_TRUE(messages_.Done());
    env_.Reset();
    EXPECT_EQ(StoredText(), "text");
}

TEST_F(StartAndCloseTest, RecordExistsFindsKeysCutTo255BytesWithoutRegardToCase) {
    const std::string longName(300, 'n');
    StoreRecords({{"Cat_" + longName, Record("long")}, {"Cat_Note", Record("Note")}});
    WriteFile(TreeFile(), "Cat\r\n");
    Start();

    EXPECT_TRUE(form_->RecordExists("CAT_note"));
    EXPECT_TRUE(form_->RecordExists("Cat_" + longName + "more"));
    EXPECT_FALSE(form_->RecordExists("Cat_Other"));
}

}  // namespace
}  // namespace organizer_testing
