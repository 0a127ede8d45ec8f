#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <filesystem>

#include "../fileio/fault_injection_env.h"
#include "common/ini_file.h"
#include "common/protected_secret.h"
#include "modal_script.h"
#include "organizer/editor/memo_edit.h"
#include "organizer_fixture.h"

namespace organizer_testing {
namespace {

class StartAndCloseTest : public OrganizerTest {
  protected:
    std::string Cell(int row, int column) const { return Shown(row, column).toStdString(); }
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
    ASSERT_EQ(RowCount(), 1);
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
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "apple");
    EXPECT_EQ(Cell(1, 0), "Plan");
    EXPECT_EQ(Find<MemoEdit>("MemoPad")->Text(), "");
    List().setCurrentIndex(Rows().index(1, 0));
    form_->DocumentsArea().LoadDocumentFromList();
    EXPECT_EQ(Find<MemoEdit>("MemoPad")->Text(), "first\r\nsecond");
}

TEST_F(StartAndCloseTest, WithoutLastCategoryTheFirstTopLevelCategoryIsListed) {
    WriteFile(TreeFile(), "Alpha\r\nBeta\r\n");
    StoreRecords({{"Alpha_Note", Record("Note", "alpha text")}});

    Start();

    EXPECT_EQ(Tree().currentItem()->text(0), "Alpha");
    ASSERT_EQ(RowCount(), 1);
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
    EXPECT_EQ(RowCount(), 0);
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
    EXPECT_EQ(RowCount(), 0);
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

    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "Broken");
    EXPECT_EQ(Cell(0, 2), " ");
    auto& memo = *Find<MemoEdit>("MemoPad");
    EXPECT_FALSE(memo.isEnabled());
    form_->CheckEnabled();
    EXPECT_FALSE(memo.isEnabled());
    // Even a change forced past the disabled editor is not saved over the record.
    memo.SetModified(true);
    form_->DocumentsArea().CheckToSaveUpdatedDocument();
    ASSERT_TRUE(form_->close());
    EXPECT_EQ(StoredValue("Box_Broken"), damaged);
}

TEST_F(StartAndCloseTest, FailedCloseKeepsTheWindowOpenWritesSettingsAndGoesOnLater) {
    WriteFile(TreeFile(), "Box\r\n");
    // A created date that is no date lists as a blank cell, and makes the save fail.
    const std::string stored = common::DecodeDocumentRecord(Record("Doc")).header;
    std::vector<std::string> lines = common::SplitHeaderLines(stored);
    lines[common::kHeaderCreated] = "not a date";
    std::string header;
    for (const std::string& line : lines) header += line + "\r\n";
    const std::string record = common::EncodeDocumentRecord(header, "text");
    StoreRecords({{"Box_Doc", record}});
    Start();
    ASSERT_EQ(Rows().RowText(0).substr(0, 4), "Doc\t");
    auto& memo = *Find<MemoEdit>("MemoPad");
    memo.SetText("edited");
    memo.SetModified(true);
    std::filesystem::remove(SettingsFile());
    messages_.ExpectError("' ' is not a valid date and time");

    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(closedCount_, 0);
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
    EXPECT_TRUE(memo.Modified());

    DocumentRow row = *Rows().Row(0);
    row.created = row.modified;
    Rows().SetRow(0, row);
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
    // Each failed close shows one box, for the document and the settings alike.
    messages_.ExpectError("");
    EXPECT_FALSE(form_->close());
    messages_.ExpectError("").ExpectAskDefaultNo(platform::BoxKind::kWarning, question,
                                                 platform::Answer::kNo);
    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(Find<MemoEdit>("MemoPad")->Modified());
    EXPECT_EQ(closedCount_, 0);
    messages_.ExpectError("").ExpectAskDefaultNo(platform::BoxKind::kWarning, question,
                                                 platform::Answer::kYes);
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);
    EXPECT_TRUE(messages_.Done());
    env_.Reset();
    EXPECT_EQ(StoredText(), "text");
}

// Boxes as scripted, with what the program does while each error box is up.
class WatchedBoxes : public platform::ScriptedMessages {
  public:
    std::function<void()> whileShown;
    void Error(const std::string& text) override {
        ScriptedMessages::Error(text);
        if (whileShown) whileShown();
    }
};

// One close that fails, with the data folder unwritable, shows one error box, however often
// the window is asked to close (or the program loses the activation) while the box is up; the
// settings are written before the box shows, so a program ended meanwhile keeps them.
TEST_F(FailingCloseTest, OneFailedCloseShowsOneBoxWithTheSettingsWrittenBeforeIt) {
    Edit("unsaved");
    std::filesystem::remove(SettingsFile());
    env_.FailRenames(true, EACCES, DataFolder());
    WatchedBoxes boxes;
    boxes.ExpectError("");
    bool settingsWritten = false;
    boxes.whileShown = [&] {
        settingsWritten = std::filesystem::exists(SettingsFile());
        // Asked to close again, by the window manager and by the program (a signal), and
        // the activation lost to the box.
        QCloseEvent close;
        QApplication::sendEvent(form_->windowHandle(), &close);
        form_->close();
        form_->DocumentsArea().AppDeactivate();
    };
    platform::Application::Instance()->SetMessages(&boxes);
    EXPECT_FALSE(form_->close());
    platform::Application::Instance()->SetMessages(&messages_);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(settingsWritten);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(Find<MemoEdit>("MemoPad")->Modified());
    env_.Reset();
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);
    EXPECT_EQ(StoredText(), "unsaved");
}

TEST_F(StartAndCloseTest, RecordExistsFindsKeysCutTo255BytesWithoutRegardToCase) {
    const std::string longName(300, 'n');
    StoreRecords({{"Cat_" + longName, Record("long")}, {"Cat_Note", Record("Note")}});
    WriteFile(TreeFile(), "Cat\r\n");
    Start();

    EXPECT_TRUE(form_->DocumentsArea().RecordExists("CAT_note"));
    EXPECT_TRUE(form_->DocumentsArea().RecordExists("Cat_" + longName + "more"));
    EXPECT_FALSE(form_->DocumentsArea().RecordExists("Cat_Other"));
}

// ---- Files that are not what they seem

// What a file's name may stand for instead of a regular file.
enum class Kind { kFifo, kFolder, kDeviceLink };

void MakeKind(const std::string& path, Kind kind) {
    std::filesystem::remove_all(path);
    switch (kind) {
        case Kind::kFifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Kind::kFolder:
            std::filesystem::create_directory(path);
            break;
        case Kind::kDeviceLink:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
    }
}

std::string CauseOf(Kind kind) {
    return kind == Kind::kFolder ? "Is a directory" : "Not a regular file";
}

// A FIFO, a folder or a link to a device in place of one of the files: the organizer neither
// hangs nor stops half-way; it says which file and why, and goes on with the rest.
TEST_F(StartAndCloseTest, AFileThatIsNoRegularFileGivesAMessageAndTheProgramRuns) {
    for (const Kind kind : {Kind::kFifo, Kind::kFolder, Kind::kDeviceLink}) {
        SCOPED_TRACE(CauseOf(kind) + std::to_string(static_cast<int>(kind)));
        const std::string cause = CauseOf(kind);
        struct File {
            std::string path;
            std::string message;
        };
        const File files[] = {
            {SettingsFile(), "Cannot read " + SettingsFile() + ": " + cause +
                                 "; the settings take their defaults."},
            {DataFolder() + "links.db", "Cannot open file " + DataFolder() + "links.db: " + cause},
            {DatabaseFile(), "Cannot open file " + DatabaseFile() + ": " + cause},
        };
        for (const File& file : files) {
            SCOPED_TRACE(file.path);
            std::filesystem::remove_all(dir_.File("data"));
            std::filesystem::remove_all(SettingsFile());
            std::filesystem::create_directories(DataFolder());
            if (file.path != DatabaseFile()) {
                WriteFile(TreeFile(), "Box\r\n");
                StoreRecords({{"Box_Doc", Record("Doc", "text")}});
            }
            WriteFile(KeyFile(), "");
            MakeKind(file.path, kind);
            messages_.ExpectError(file.message);
            StartActive();
            QApplication::processEvents();
            EXPECT_TRUE(messages_.Done());
            EXPECT_TRUE(form_->isVisible());
            if (file.path != DatabaseFile()) {
                ASSERT_EQ(RowCount(), 1);
                EXPECT_EQ(Find<MemoEdit>("MemoPad")->Text(), "text");
            }
            // Closing writes what it can and says what it cannot.
            if (file.path == SettingsFile()) messages_.ExpectError("");
            EXPECT_TRUE(form_->close());
            EXPECT_TRUE(messages_.Done());
            form_.reset();
        }
    }
}

// The key file of the sealed password in place of a regular file: the options dialog says
// why the password does not open, and keeps it as it is.
TEST_F(StartAndCloseTest, AKeyFileThatIsNoRegularFileKeepsThePassword) {
    const std::string keyPath = common::SecretKeyPathFor(SettingsFile());
    const std::string sealed = common::SecretProtector(keyPath).Protect("secret");
    for (const Kind kind : {Kind::kFifo, Kind::kFolder, Kind::kDeviceLink}) {
        SCOPED_TRACE(CauseOf(kind));
        WriteFile(SettingsFile(), "[EMail]\r\nPW=" + sealed + "\r\n");
        MakeKind(keyPath, kind);
        StartActive();
        messages_.ExpectError(
            "The SMTP password cannot be opened and is kept as it is: The key "
            "file " +
            keyPath + " cannot be read: " + CauseOf(kind) + ".");
        ModalScript script({[](QWidget& dialog) {
            QApplication::processEvents();
            ModalScript::Press(dialog, "OkBtn");
        }});
        Find<QAction>("Options1")->trigger();
        EXPECT_TRUE(messages_.Done());
        EXPECT_EQ(common::IniFile(SettingsFile()).ReadString("EMail", "PW", ""), sealed);
        EXPECT_TRUE(form_->close());
        form_.reset();
    }
}

// A damaged link database is reported, and the start goes on with an empty link list: the
// category is listed, its document open, and the options dialog opens with empty lists.
TEST_F(StartAndCloseTest, ADamagedLinkDatabaseLeavesAnEmptyLinkList) {
    const std::string links = DataFolder() + "links.db";
    WriteFile(links, std::string("QDB\0garbage", 11));
    WriteFile(KeyFile(), "");
    WriteFile(TreeFile(), "Box\r\n");
    StoreRecords({{"Box_Doc", Record("Doc", "text")}});
    const std::string message = "The file " + links + " is not a valid QDB file";
    messages_.ExpectError(message);
    StartActive();
    QApplication::processEvents();
    EXPECT_TRUE(messages_.Done());
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Find<MemoEdit>("MemoPad")->Text(), "text");

    messages_.ExpectError(message);
    bool shown = false;
    ModalScript script({[&](QWidget& dialog) {
        shown = true;
        QApplication::processEvents();
        EXPECT_EQ(dialog.findChild<QTreeWidget*>("URLListView")->topLevelItemCount(), 0);
        ModalScript::Press(dialog, "CancelBtn");
    }});
    Find<QAction>("Options1")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages_.Done());
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(ReadFile(links), std::string("QDB\0garbage", 11));
}

}  // namespace
}  // namespace organizer_testing
