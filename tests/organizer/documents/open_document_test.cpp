// The open document stays in its own category: every save writes it under the key it was
// opened with, and whatever makes another category current (keys, a right-click, a press on
// one category released on another) saves it first and lists that category. And nothing
// that arrives while the database is in use (a close, the alarm timer) runs inside it.
#include "organizer/documents/open_document.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/document_record.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/editor/memo_edit.h"

namespace organizer_testing {
namespace {

class OpenDocumentTest : public OrganizerTest {
  protected:
    void SetUp() override {
        StoreRecords({{"Office_Roadmap", Record("Roadmap", "office plan")},
                      {"Work_Plan", Record("Plan", "work plan")},
                      {"Work_Roadmap", Record("Roadmap", "work roadmap")}});
        Start();
        QTreeWidgetItem* office = LookupCategory(Tree(), "Office");
        ASSERT_NE(office, nullptr);
        Click(office, Qt::LeftButton);
        ASSERT_EQ(RowCount(), 1);
        ASSERT_EQ(Memo().Text(), "office plan");
    }

    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    QTreeWidgetItem* Work() const { return LookupCategory(Tree(), "Work"); }
    QPoint At(QTreeWidgetItem* item) const { return Tree().visualItemRect(item).center(); }
    void Click(QTreeWidgetItem* item, Qt::MouseButton button) {
        QTest::mouseClick(Tree().viewport(), button, {}, At(item));
        Settle();
    }
    // Lets the queued reactions to the last input run.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
    }
    void TypeInEditor(const char* text) {
        Memo().setFocus();
        QTest::keyClicks(&Memo(), text);
        ASSERT_TRUE(Memo().Modified());
    }
    std::string StoredText(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key)).text;
    }
};

enum class Move { kDownKey, kEndKey, kRightClick, kPressHereReleaseThere };

class CategoryChangeTest : public OpenDocumentTest, public ::testing::WithParamInterface<Move> {};

TEST_P(CategoryChangeTest, SavesTheEditUnderItsOwnKeyAndListsTheNewCategory) {
    TypeInEditor("edited ");
    switch (GetParam()) {
        case Move::kDownKey:
            Tree().setFocus();
            QTest::keyClick(&Tree(), Qt::Key_Down);
            break;
        case Move::kEndKey:
            Tree().setFocus();
            QTest::keyClick(&Tree(), Qt::Key_End);
            break;
        case Move::kRightClick: {
            // The pop-up menu that the right-click opens is not wanted here.
            Tree().setContextMenuPolicy(Qt::NoContextMenu);
            QTest::mousePress(Tree().viewport(), Qt::RightButton, {}, At(Work()));
            QTest::mouseRelease(Tree().viewport(), Qt::RightButton, {}, At(Work()));
            break;
        }
        case Move::kPressHereReleaseThere:
            QTest::mousePress(Tree().viewport(), Qt::LeftButton, {}, At(Work()));
            QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, {},
                                At(LookupCategory(Tree(), "Office")));
            break;
    }
    Settle();
    ASSERT_EQ(Tree().currentItem(), Work());
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(StoredText("Office_Roadmap"), "edited office plan");

    // What is typed now belongs to the new category's document, and a save writes it there.
    const std::string opened = Memo().Text();
    TypeInEditor("more ");
    form_->DocumentsArea().SaveBtnClick();
    EXPECT_EQ(StoredText("Office_Roadmap"), "edited office plan");
    EXPECT_THAT(StoredKeys(),
                ::testing::ElementsAre("Office_Roadmap", "Work_Plan", "Work_Roadmap"));
    const std::string saved = "more " + opened;
    EXPECT_TRUE(StoredText("Work_Plan") == saved || StoredText("Work_Roadmap") == saved);
}

INSTANTIATE_TEST_SUITE_P(Moves, CategoryChangeTest,
                         ::testing::Values(Move::kDownKey, Move::kEndKey, Move::kRightClick,
                                           Move::kPressHereReleaseThere));

TEST_F(OpenDocumentTest, ASaveBeforeTheNewCategoryIsListedStillWritesUnderTheOpenedKey) {
    // Not typed: text put in while the tree already has another current category and no
    // event has yet run to list it.
    Memo().insertPlainText("pasted ");
    Tree().setCurrentItem(Work());
    form_->DocumentsArea().SaveBtnClick();
    EXPECT_EQ(StoredText("Office_Roadmap"), "pasted office plan");
    EXPECT_EQ(StoredText("Work_Roadmap"), "work roadmap");
    EXPECT_THAT(StoredKeys(),
                ::testing::ElementsAre("Office_Roadmap", "Work_Plan", "Work_Roadmap"));
}

TEST_F(OpenDocumentTest, ACloseDuringADatabaseOperationIsCarriedOutWhenItEnds) {
    bool closedInside = false;
    // Another program writes the file, so the listing below opens it again, and the progress
    // of that opening lets events through.
    StoreRecords({{"Elsewhere_Note", Record("Note")}});
    // Arrives while the listing below reads the database, as a close of the window manager
    // or a termination signal would.
    QTimer::singleShot(0, form_.get(), [this, &closedInside] {
        EXPECT_TRUE(form_->Open().Busy().Busy());
        form_->close();
        closedInside = closedCount_ > 0;
    });
    Click(Work(), Qt::LeftButton);
    EXPECT_FALSE(closedInside);
    EXPECT_EQ(RowCount(), 2);
    Settle();
    EXPECT_EQ(closedCount_, 1);
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(OpenDocumentTest, TheAlarmTimerSkipsItsTickWhileTheDatabaseIsBusy) {
    // A reminder that is due: an alarm dialog would open (and fail the test) if the tick ran.
    StoreRecords({{"Work_Due", [] {
                       common::DocumentHeader header;
                       header.name = "Due";
                       header.reminder = common::FromQDateTime(StartTime().addDays(-1));
                       return common::EncodeDocumentRecord(common::BuildHeaderText(header), "");
                   }()}});
    form_->RemindersArea().Load();
    ASSERT_FALSE(form_->RemindersArea().Entries().empty());
    ModalScript none({});
    {
        common::BusyScope busy(&form_->Open().Busy());
        form_->RemindersArea().Tick();
    }
    EXPECT_EQ(none.Answered(), 0u);
    EXPECT_FALSE(form_->RemindersArea().Entries().empty());
}

TEST_F(OpenDocumentTest, TheOpenDocumentFollowsARenameOfItsCategory) {
    Memo().insertPlainText("renamed ");
    form_->CategoriesArea().PerformRenameCategory("Bureau");
    form_->DocumentsArea().SaveBtnClick();
    EXPECT_THAT(StoredKeys(),
                ::testing::ElementsAre("Bureau_Roadmap", "Work_Plan", "Work_Roadmap"));
    EXPECT_EQ(StoredText("Bureau_Roadmap"), "renamed office plan");
}

TEST(KeyAfterCategoryRenameTest, OnlyKeysUnderTheCategoryFollow) {
    EXPECT_EQ(KeyAfterCategoryRename("Work_Note", "Work", "Jobs"), "Jobs_Note");
    EXPECT_EQ(KeyAfterCategoryRename("work_Sub_Note", "Work", "Jobs"), "Jobs_Sub_Note");
    EXPECT_EQ(KeyAfterCategoryRename("Workshop_Note", "Work", "Jobs"), "Workshop_Note");
    EXPECT_EQ(KeyAfterCategoryRename("Wor", "Work", "Jobs"), "Wor");
}

}  // namespace
}  // namespace organizer_testing
