/*
 * Tests the dialog that takes a text, a name and a category and saves them as one document in
 * corrim.db. Open() prepares the tree file, starts the floater and fills in the text; the tests
 * then set the fields and press Save by calling BitBtn1Click(). Saved documents are read back with
 * Stored(), straight from the database and not through the dialog. When a save does not succeed
 * the dialog must stay open, so that a later Save can still store its contents.
 */
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <set>

#include "common/document_record.h"
#include "floater/tree/floater_tree.h"
#include "floater_fixture.h"
#include "store/qdb.h"

namespace {

using floater_testing::FloaterTest;

// Opens the database with its own TQDB and closes it again before returning. A key that is not
// there gives an empty optional, which callers test or rule out before using the record.
std::optional<common::DocumentRecord> Stored(const std::string& db, const std::string& key) {
    store::TQDB qdb;
    qdb.SetFileName(db);
    std::optional<common::DocumentRecord> record;
    // LocateKey comes first because it settles which record ReadItem then reads.
    if (qdb.LocateKey(key)) {
        std::string value;
        qdb.ReadItem(value);
        record = common::DecodeDocumentRecord(value);
    }
    qdb.Close();
    return record;
}

class ImporterTest : public FloaterTest {
  protected:
    // Writes the tree file before Start(), so that the dialog offers the categories Work, Work_Old
    // and Home. The reference is to the fixture's importer_ and is valid as long as that is.
    TDefineDataForm& Open(const std::string& text) {
        WriteFile(DataFolder() + "corrim.tre", "Work\r\n Old\r\nHome\r\n");
        Start();
        importer_->Fill(text);
        return *importer_;
    }
    std::string Db() const { return DataFolder() + "corrim.db"; }
};

TEST_F(ImporterTest, SavingMakesTheNameFreeInTheChosenCategory) {
    TDefineDataForm& importer = Open("line one\nline two");
    QTreeWidgetItem* old = importer.DMTreeView1().topLevelItem(0)->child(0);
    importer.DMTreeView1().setCurrentItem(old);
    importer.description().setText("Notes");
    importer.BitBtn1Click();
    EXPECT_FALSE(importer.isVisible());
    const auto first = Stored(Db(), "Work_Old_Notes");
    ASSERT_TRUE(first);
    // Line ends are stored as CR LF, whatever the dialog was given: the bare LF after "one" comes
    // back as two characters.
    EXPECT_EQ(first->text, "line one\r\nline two");
    // The window's tree follows the category chosen in the dialog.
    EXPECT_EQ(floater::GetCategoryPath(form_->SelectedCategory()), "Work_Old");

    // The category is still Work_Old, and "notes" differs from the stored "Notes" only in case.
    // That counts as taken, so the new document becomes "notes 1" and the first keeps its text.
    importer.Fill("second");
    importer.description().setText("notes");
    importer.BitBtn1Click();
    EXPECT_EQ(Stored(Db(), "Work_Old_notes 1")->text, "second");
    EXPECT_EQ(Stored(Db(), "Work_Old_Notes")->text, "line one\r\nline two");
}

// Save and Cancel, and the name's label, each have an Alt letter of their own.
TEST_F(ImporterTest, EveryButtonHasItsOwnAltLetter) {
    TDefineDataForm& importer = Open("text");
    std::set<QKeySequence> letters;
    int controls = 0;
    for (const QAbstractButton* button : importer.findChildren<QAbstractButton*>()) {
        // A button without text can have no letter, so it is passed over and not counted.
        if (button->text().isEmpty()) continue;
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        EXPECT_FALSE(key.isEmpty()) << button->text().toStdString();
        // insert() reports false when the letter is already in the set, so a letter used twice
        // fails here.
        EXPECT_TRUE(letters.insert(key).second) << button->text().toStdString();
        ++controls;
    }
    // Guards against a loop that found no buttons and therefore checked nothing.
    EXPECT_GE(controls, 2);
}

TEST_F(ImporterTest, SaveWithoutNameOrCategoryShowsBothMessagesAndStaysOpen) {
    TDefineDataForm& importer = Open("text");
    // Open() leaves a category selected, so it is cleared to make both conditions fail at once.
    // The two messages are expected from a single press of Save, the name's first.
    importer.DMTreeView1().setCurrentItem(nullptr);
    messages_.ExpectShow("Must enter a description before saving.")
        .ExpectShow("Must select a category before saving.");
    importer.BitBtn1Click();
    EXPECT_TRUE(importer.isVisible());
    EXPECT_EQ(importer.Result(), TDefineDataForm::kNone);
    // The checks come before the database is opened, so not even an empty file may appear.
    EXPECT_FALSE(std::filesystem::exists(Db()));

    // Closing by the title bar after that stores nothing.
    importer.description().setText("Name");
    importer.close();
    EXPECT_FALSE(importer.isVisible());
    EXPECT_FALSE(std::filesystem::exists(Db()));
}

TEST_F(ImporterTest, AFailedSaveKeepsTheDialogOpenToBeSavedAgain) {
    TDefineDataForm& importer = Open("kept text");
    // Something that is no database file stands in its place.
    std::filesystem::create_directory(Db());
    importer.description().setText("Notes");
    messages_.ExpectError("");
    importer.BitBtn1Click();
    EXPECT_TRUE(importer.isVisible());
    EXPECT_EQ(importer.Result(), TDefineDataForm::kNone);
    EXPECT_EQ(importer.colormemo1().toPlainText(), "kept text");

    // With the directory gone, the same dialog is saved again without touching its fields. The key
    // Work_Notes shows that the name and the first category, selected from the start, were kept.
    std::filesystem::remove(Db());
    importer.BitBtn1Click();
    EXPECT_FALSE(importer.isVisible());
    EXPECT_EQ(Stored(Db(), "Work_Notes")->text, "kept text");
}

// While the organizer holds the database for longer than the wait, Save changes nothing: the
// dialog says so and stays open with its text, to be saved again.
TEST_F(ImporterTest, ASaveWithoutTheLockKeepsTheDialogOpen) {
    TDefineDataForm& importer = Open("kept text");
    importer.description().setText("Notes");
    {
        fileio::DatabaseLocks organizer(fileio::FileEnv::Default(), {}, {});
        // Holds the lock until the end of this block, where it is released before the
        // DatabaseLocks object it came from. The second Save stands after the block for that
        // reason.
        fileio::DatabaseLock held(organizer, Db());
        messages_.ExpectError("The database is in use by another program; try again.");
        importer.BitBtn1Click();
        EXPECT_TRUE(messages_.Done());
        EXPECT_TRUE(importer.isVisible());
        EXPECT_EQ(importer.colormemo1().toPlainText(), "kept text");
        EXPECT_FALSE(std::filesystem::exists(Db()));
    }
    importer.BitBtn1Click();
    EXPECT_FALSE(importer.isVisible());
    EXPECT_EQ(Stored(Db(), "Work_Notes")->text, "kept text");
}

// The organizer's name rule: typed separators are refused, pasted ones become blanks.
TEST_F(ImporterTest, SeparatorsCannotBeTypedOrPastedIntoTheName) {
    TDefineDataForm& importer = Open("text");
    importer.description().setFocus();
    // keyClicks sends real key events, so the three separators are dropped one by one and "abcd"
    // remains.
    QTest::keyClicks(&importer.description(), "a_b\\c|d");
    EXPECT_EQ(importer.description().text(), "abcd");
    importer.description().selectAll();
    // Each separator and the line break turn into one blank, four in all. An underscore left in
    // the name would read as a category boundary in keys such as Work_Old_Notes.
    QGuiApplication::clipboard()->setText("x_y\\z|w\nv");
    importer.description().paste();
    EXPECT_EQ(importer.description().text(), "x y z w v");
}

TEST_F(ImporterTest, ADropWhileOpenKeepsTheCategoryChoice) {
    TDefineDataForm& importer = Open("first");
    // Home is chosen because Work is what a fresh selection would give; only so can the last check
    // tell a kept choice from a reset one.
    importer.DMTreeView1().setCurrentItem(importer.DMTreeView1().topLevelItem(1));
    importer.description().setText("Name");
    importer.Fill("second");
    EXPECT_EQ(importer.colormemo1().toPlainText(), "second");
    EXPECT_EQ(importer.description().text(), "");
    EXPECT_EQ(importer.DMTreeView1().currentItem()->text(0), "Home");
}

}  // namespace
