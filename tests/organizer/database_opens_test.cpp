// How often the main window opens corrim.db: start-up reads the reminders, the tree where it
// is rebuilt and the last category's listing with its first document in one opening; a click
// on a category lists it and opens its first document from the file already open while no
// one else has written it, and from one new opening once another writer has.
#include <QTest>

#include "../fileio/fault_injection_env.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/editor/memo_edit.h"
#include "organizer_fixture.h"

namespace organizer_testing {
namespace {

class DatabaseOpensTest : public OrganizerTest {
  protected:
    DatabaseOpensTest() { fileEnv_ = &env_; }
    ~DatabaseOpensTest() override {
        // Before the file system it goes through.
        if (form_ != nullptr) form_->close();
        form_.reset();
    }

    static std::string WithReminder(const std::string& name, const std::string& text) {
        common::DocumentHeader header;
        header.name = name;
        header.reminder = common::FromQDateTime(StartTime().addDays(2));
        header.modified = header.created = common::FromQDateTime(StartTime().addDays(-1));
        header.topLine = 0;
        return common::EncodeDocumentRecord(common::BuildHeaderText(header), text);
    }
    void StoreSample() {
        StoreRecords({{"Home_Shopping", WithReminder("Shopping", "milk")},
                      {"Work_Plan", Record("Plan", "work plan")},
                      {"Work_Roadmap", Record("Roadmap", "work roadmap")},
                      {"Work_Sub_Deep", WithReminder("Deep", "deep")}});
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    }
    int DatabaseOpens() const { return env_.OpensOf(DatabaseFile()); }
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }

    fileio::FaultInjectionEnv env_;
};

class StartUpOpensTest : public DatabaseOpensTest, public ::testing::WithParamInterface<bool> {};

// With the tree file, and with the tree rebuilt from the keys.
TEST_P(StartUpOpensTest, StartUpReadsTheDatabaseInOneOpening) {
    StoreSample();
    if (GetParam()) WriteFile(TreeFile(), "Home\r\nWork\r\n Sub\r\n");
    const fileio::FileStamp before = env_.Stat(DatabaseFile());

    Start();

    EXPECT_EQ(DatabaseOpens(), 1);
    EXPECT_EQ(form_->RemindersArea().Entries().size(), 2u);
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Memo().Text(), "work plan");
    // Nothing was changed, so nothing was written.
    EXPECT_EQ(env_.Stat(DatabaseFile()), before);
}
INSTANTIATE_TEST_SUITE_P(TreeFileOrRebuild, StartUpOpensTest, ::testing::Bool());

TEST_F(DatabaseOpensTest, ACategoryClickReadsTheFileAgainOnlyOnceAnotherWriterChangedIt) {
    StoreSample();
    WriteFile(TreeFile(), "Home\r\nWork\r\n Sub\r\n");
    Start();
    auto click = [this](const char* name) {
        QTreeWidgetItem* item = LookupCategory(Tree(), name);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                          Tree().visualItemRect(item).center());
        for (int i = 0; i < 5; ++i) QTest::qWait(5);
    };
    int before = DatabaseOpens();
    click("Home");
    EXPECT_EQ(DatabaseOpens() - before, 0);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Memo().Text(), "milk");

    // Another program adds a document: the next click sees it through one new opening.
    StoreRecords({{"Work_Zebra", Record("Zebra", "stripes")}});
    before = DatabaseOpens();
    click("Work");
    EXPECT_EQ(DatabaseOpens() - before, 1);
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(Memo().Text(), "work plan");
    before = DatabaseOpens();
    click("Home");
    EXPECT_EQ(DatabaseOpens() - before, 0);
}

}  // namespace
}  // namespace organizer_testing
