// The category tree's operations: adding in order, renaming with the documents' keys,
// deleting with the documents, rebuilding from the keys, finding by path, and moving
// documents by dropping list rows on a category.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/category_tree_state.h"
#include "organizer/documents/doc_name_form.h"

namespace organizer_testing {
namespace {

using platform::Answer;
using platform::BoxKind;

// Calls the form's event handlers as the widgets would and checks the outcome in the tree, the
// stored keys and the tree file. The tree file and the records have to be written before Start, so
// that the form opens with them.
class CategoriesTest : public OrganizerTest {
  protected:
    // Selects the category of a "_" path and lists it, as a click would.
    void Select(const std::string& path) {
        QTreeWidgetItem* item = LookupCategory(Tree(), path);
        // A failed assert leaves only this helper. The test is marked as failed but goes on with
        // the earlier selection.
        ASSERT_NE(item, nullptr) << path;
        SelectCategoryItem(Tree(), item);
        form_->DocumentsArea().TreeView1aClick();
    }
    QLineEdit& RenameEdit() { return *Find<QLineEdit>("CatRenameEdit"); }
    // Works on the selected category, so Select comes first. The text is set as a whole instead of
    // typed, and Return is handed straight to the key handler, so blanks around a name reach the
    // rename as given.
    void Rename(const std::string& typed) {
        form_->CategoriesArea().RenameCategoryClick();
        ASSERT_TRUE(RenameEdit().isVisible());
        RenameEdit().setText(QString::fromStdString(typed));
        form_->CategoriesArea().CatRenameEditKeyDown(Qt::Key_Return);
    }

    // Text left in the shared name dialog by an earlier use, which asking for a category
    // must clear.
    void LeaveTextInNameDialog() { form_->DocNameForm().Edit1->setText("left over"); }
    // The name dialog as a category name is asked for: its caption and empty edit checked,
    // then `enter` puts the name in and Enter confirms it.
    static ModalScript::Step NameDialog(std::function<void(QLineEdit&)> enter) {
        // The step runs later, when the dialog is up, so it keeps its own copy of the function; a
        // reference to the parameter would be dead by then.
        return [enter](QWidget& shown) {
            auto* dialog = qobject_cast<TDocNameForm*>(&shown);
            ASSERT_NE(dialog, nullptr) << shown.objectName().toStdString();
            EXPECT_EQ(dialog->windowTitle(), "Category Name");
            EXPECT_EQ(dialog->Edit1->text(), "");
            enter(*dialog->Edit1);
            QTest::keyClick(dialog->Edit1, Qt::Key_Return);
        };
    }
    static ModalScript::Step TypeName(const std::string& typed) {
        // Sends one key event per character, so the refusal of typed separators takes part, which
        // pasting goes round.
        return NameDialog(
            [typed](QLineEdit& edit) { QTest::keyClicks(&edit, QString::fromStdString(typed)); });
    }
    // Pasting lets through what cannot be typed, tabs and line ends among them.
    static ModalScript::Step PasteName(const std::string& pasted) {
        return NameDialog([pasted](QLineEdit& edit) {
            QApplication::clipboard()->setText(QString::fromStdString(pasted));
            edit.paste();
        });
    }
    static ModalScript::Step CancelNameDialog() {
        return [](QWidget& shown) {
            EXPECT_EQ(shown.windowTitle(), "Category Name");
            ModalScript::Press(shown, "CancelBtn");
        };
    }
};

// ---- Adding

struct AddCase {
    // Reaches the dialog through the clipboard, so that separators and tabs are not stopped before
    // the cleaning.
    std::string typed;
    // One line per category, with one leading blank for each level below the base.
    std::string outline;  // the tree afterwards
};

class AddCategoryTest : public CategoriesTest, public ::testing::WithParamInterface<AddCase> {};

// Names go in by their upper-cased letters, whatever their case; what is typed or pasted is
// cleaned first, and a name that cleans to nothing adds nothing.
TEST_P(AddCategoryTest, BaseCategoryGoesInByUpperCasedNameAndIsWrittenAtOnce) {
    // Upper-cased, BANANA comes before BOB and WORK. A plain byte comparison would put "banana"
    // behind "Work", since lower-case letters follow the upper-case ones in ASCII.
    WriteFile(TreeFile(), "Archive\r\nbanana\r\nWork\r\n");
    Start();
    LeaveTextInNameDialog();
    {
        ModalScript dialogs({PasteName(GetParam().typed)});
        form_->CategoriesArea().NewBaseCategoryClick();
    }
    EXPECT_EQ(TreeOutline(Tree()), GetParam().outline);
    std::string written = GetParam().outline;
    // Builds the file's form of the outline, whose lines end in CR LF. The step of two passes both
    // characters just written; a step of one would find the same line feed again and never end.
    for (std::size_t at = 0; (at = written.find('\n', at)) != std::string::npos; at += 2) {
        written.replace(at, 1, "\r\n");
    }
    // Read while the form is still open, so the file must have been written by the adding itself
    // and not on closing.
    EXPECT_EQ(ReadFile(TreeFile()), written);
}

// "_a_" shows that separators at the ends turn into blanks and are trimmed. In " x\y(tab)z_1 " the
// backslash, the tab and the underscore each give one blank, which makes "x y z 1". "___" is
// nothing but blanks after cleaning, so the tree stays as it was.
INSTANTIATE_TEST_SUITE_P(Names, AddCategoryTest,
                         ::testing::Values(AddCase{"Bob", "Archive\nbanana\nBob\nWork\n"},
                                           AddCase{"apple", "apple\nArchive\nbanana\nWork\n"},
                                           AddCase{"zoo", "Archive\nbanana\nWork\nzoo\n"},
                                           AddCase{"_a_", "a\nArchive\nbanana\nWork\n"},
                                           AddCase{" x\\y\tz_1 ",
                                                   "Archive\nbanana\nWork\nx y z 1\n"},
                                           AddCase{"___", "Archive\nbanana\nWork\n"}));

TEST_F(CategoriesTest, SiblingNameInAnyCaseIsRefusedAndSubCategoryIsSelectedExpanded) {
    WriteFile(TreeFile(), "Archive\r\nWork\r\n Sub\r\n");
    Start();
    messages_.ExpectShow("Document already exists!");
    {
        // "work" equals the existing "Work" once letter case is ignored, so the message is shown
        // and the tree keeps its one entry.
        ModalScript dialogs({TypeName("work")});
        form_->CategoriesArea().NewBaseCategoryClick();
    }
    EXPECT_EQ(TreeOutline(Tree()), "Archive\nWork\n Sub\n");

    Select("Work_Sub");
    {
        ModalScript dialogs({TypeName("Deep")});
        form_->CategoriesArea().NewSubCategoryClick();
    }
    EXPECT_EQ(TreeOutline(Tree()), "Archive\nWork\n Sub\n  Deep\n");
    EXPECT_EQ(form_->CategoriesArea().GetCategoryPath(form_->CategoriesArea().SelectedCategory()),
              "Work_Sub_Deep");
    // The new category becomes the selected one, and its parent has to be open for that selection
    // to be seen.
    EXPECT_TRUE(form_->CategoriesArea().SelectedCategory()->parent()->isExpanded());

    {
        ModalScript dialogs({CancelNameDialog()});
        form_->CategoriesArea().NewSubCategoryClick();
    }
    EXPECT_EQ(TreeOutline(Tree()), "Archive\nWork\n Sub\n  Deep\n");
}

// A typed "_" is refused in a category name; a pasted one, and a pasted "\", become blanks
// by the name rule. The next document name is cleaned the document way again.
TEST_F(CategoriesTest, TypedUnderscoreIsRefusedPastedSeparatorsBecomeBlanks) {
    WriteFile(TreeFile(), "Work\r\n");
    Start();
    LeaveTextInNameDialog();
    {
        ModalScript dialogs({NameDialog([](QLineEdit& edit) {
            QTest::keyClicks(&edit, "a_");
            EXPECT_EQ(edit.text(), "a");
            QApplication::clipboard()->setText("\\_");
            edit.paste();
            QTest::keyClicks(&edit, "b");
            // The typed "_" left just "a", the two pasted separators became two blanks, and "b"
            // followed. Blanks inside a name are not folded into one, so the tree below shows
            // both.
            EXPECT_EQ(edit.text(), "a  b");
        })});
        form_->CategoriesArea().NewBaseCategoryClick();
    }
    EXPECT_EQ(TreeOutline(Tree()), "a  b\nWork\n");
    EXPECT_EQ(form_->CategoriesArea().GetCategoryPath(form_->CategoriesArea().SelectedCategory()),
              "a  b");

    QLineEdit& edit = *form_->DocNameForm().Edit1;
    edit.clear();
    QTest::keyClicks(&edit, "x_y");
    EXPECT_EQ(edit.text(), "xy");
}

// ---- Renaming

TEST_F(CategoriesTest, RenameRekeysEveryDocumentUnderTheCategoryOnly) {
    WriteFile(TreeFile(), "Work\r\n Sub\r\nWork2\r\n");
    // Work2_c and Workx begin with the letters of "Work" but do not lie under it. A match on those
    // letters without the "_" behind them would give both a new key.
    StoreRecords({{"Work_a", Record("a")},
                  {"Work_Sub_b", Record("b")},
                  {"Work2_c", Record("c")},
                  {"Workx", Record("x")}});
    Start();
    Select("Work");
    Rename(" Jobs ");
    EXPECT_FALSE(RenameEdit().isVisible());
    // The blanks around the typed name are gone, and documents of the sub-category are rekeyed
    // along with the category's own.
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Jobs_a", "Jobs_Sub_b", "Work2_c", "Workx"}));
    EXPECT_EQ(ReadFile(TreeFile()), "Jobs\r\n Sub\r\nWork2\r\n");
    // Only the key changes; the record goes to its new key with the same content.
    EXPECT_EQ(StoredValue("Jobs_Sub_b"), Record("b"));

    // A change of letter case only gives each record its key in the new spelling.
    Rename("JOBS");
    // "JOBS" equals the category's own present name when case is ignored, so the search for a
    // taken sibling name must not count the category itself.
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"JOBS_a", "JOBS_Sub_b", "Work2_c", "Workx"}));
}

TEST_F(CategoriesTest, RenameOntoATakenKeyOrSiblingChangesNothing) {
    WriteFile(TreeFile(), "Work\r\n Sub\r\n Other\r\n");
    // Work_X_b is a document of a category the tree file has lost.
    StoreRecords(
        {{"Work_Sub_a", Record("a")}, {"Work_Sub_b", Record("b")}, {"Work_X_b", Record("b")}});
    Start();
    Select("Work_Sub");
    messages_.ExpectShow("Document already exists!");
    // The new keys would be Work_X_a and Work_X_b, and the second is taken. Work_Sub_a has to stay
    // as well, although its new key was free: either all the documents move or none. The tree has
    // no X, so only the stored keys can reveal the clash.
    Rename("X");
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Work_Sub_a", "Work_Sub_b", "Work_X_b"}));
    EXPECT_EQ(TreeOutline(Tree()), "Work\n Sub\n Other\n");

    messages_.ExpectShow("Document already exists!");
    // Work_Sub is still selected after the refusal. This time the clash is with the sibling
    // "Other", found although the letter case differs.
    Rename("other");
    EXPECT_EQ(TreeOutline(Tree()), "Work\n Sub\n Other\n");
}

TEST_F(CategoriesTest, RenameEditDropsSeparatorsAndEscAbandons) {
    WriteFile(TreeFile(), "Work\r\n");
    StoreRecords({{"Work_a", Record("a")}});
    Start();
    Select("Work");
    form_->CategoriesArea().RenameCategoryClick();
    RenameEdit().clear();
    // The text typed is Jo_b\s. Both separators are dropped as they are typed, and the letters
    // that remain make "Jobs".
    QTest::keyClicks(&RenameEdit(), "Jo_b\\s");
    EXPECT_EQ(RenameEdit().text(), "Jobs");
    // Goes to the edit as a real key event. A valid new name stands in the edit at this moment, so
    // the unchanged keys and tree below show that it was thrown away.
    QTest::keyClick(&RenameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(RenameEdit().isVisible());
    EXPECT_EQ(form_->StatusText(), "Rename Abandoned.");
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_a"});
    EXPECT_EQ(TreeOutline(Tree()), "Work\n");
}

// The selected category the other areas read is the tree's, through a selection, a rename, a
// delete and a rebuild.
TEST_F(CategoriesTest, SharedSelectionFollowsTheTree) {
    WriteFile(TreeFile(), "Work\r\n Sub\r\nWork2\r\n");
    StoreRecords({{"Work_Sub_a", Record("a")}, {"Work2_b", Record("b")}});
    Start();
    const CategoryTreeState& state = form_->CategoryState();
    // Reads the tree widget afresh at each call. With no current item it gives nullopt, the same
    // value the shared state has when nothing is selected.
    auto treeSelection = [this]() -> std::optional<std::string> {
        const QTreeWidgetItem* current = Tree().currentItem();
        if (current == nullptr) return std::nullopt;
        return CategoryPathOf(current);
    };
    Select("Work_Sub");
    EXPECT_EQ(state.Selected(), "Work_Sub");
    Rename("Part");
    // The renamed category stays selected, and the shared path takes the new name without another
    // click.
    EXPECT_EQ(state.Selected(), "Work_Part");
    // Listed again, the renamed category shows its documents.
    form_->DocumentsArea().TreeView1aClick();
    EXPECT_EQ(RowCount(), 1);

    Select("Work2");
    const std::string question =
        "Delete Category \"Work2\" including all Sub-Categories and documents contained within?";
    messages_.ExpectAsk(BoxKind::kWarning, question, Answer::kYes);
    messages_.ExpectAsk(BoxKind::kWarning, "ARE YOU SURE....\n" + question, Answer::kYes);
    form_->CategoriesArea().DeleteCategoryClick();
    // Which category is selected after a delete is left open here; the rule is that the shared
    // state and the tree agree.
    EXPECT_EQ(state.Selected(), treeSelection());

    messages_.ExpectAsk(BoxKind::kInformation,
                        "Would you like to rebuild the Category tree from the existing items in "
                        "the database?",
                        Answer::kYes);
    form_->CategoriesArea().RebuildCategories1Click();
    // Both sides are compared with nullopt one by one, since comparing them with each other would
    // also pass if both had kept an old path.
    EXPECT_EQ(state.Selected(), std::nullopt);
    EXPECT_EQ(treeSelection(), std::nullopt);
}

// ---- Deleting

struct DeleteCase {
    Answer first;
    // Counts only when the first answer is yes; in the row that starts with no it is not used.
    Answer second;
    bool deleted;
};

class DeleteCategoryTest : public CategoriesTest,
                           public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteCategoryTest, BothQuestionsAnsweredYesDeleteTheSubtreeAndItsDocumentsOnly) {
    const DeleteCase c = GetParam();
    WriteFile(TreeFile(), "Work\r\n Sub\r\nWork2\r\n");
    // Work2_d belongs to another category, and Workshop is a document without one. Both start with
    // the letters of "Work", so a delete by bare prefix would take them too.
    StoreRecords({{"Work_a", Record("a")},
                  {"Work_b", Record("b")},
                  {"Work_Sub_c", Record("c")},
                  {"Work2_d", Record("d")},
                  {"Workshop", Record("e")}});
    Start();
    Select("Work");
    const std::string question =
        "Delete Category \"Work\" including all Sub-Categories and documents contained within?";
    messages_.ExpectAsk(BoxKind::kWarning, question, c.first);
    // After a first no, the second question is not announced, since the delete is expected to end
    // there.
    if (c.first == Answer::kYes) {
        messages_.ExpectAsk(BoxKind::kWarning, "ARE YOU SURE....\n" + question, c.second);
    }
    // The Delete key leads to the same two questions as the delete command used in the selection
    // test.
    form_->CategoriesArea().TreeView1aKeyDown(Qt::Key_Delete);
    if (c.deleted) {
        EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Work2_d", "Workshop"}));
        EXPECT_EQ(ReadFile(TreeFile()), "Work2\r\n");
    } else {
        // All five stored records are still there: a yes followed by a no has deleted nothing on
        // the way.
        EXPECT_EQ(StoredKeys().size(), 5u);
        EXPECT_EQ(TreeOutline(Tree()), "Work\n Sub\nWork2\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteCategoryTest,
                         ::testing::Values(DeleteCase{Answer::kYes, Answer::kYes, true},
                                           DeleteCase{Answer::kYes, Answer::kNo, false},
                                           DeleteCase{Answer::kNo, Answer::kNo, false}));

// ---- Rebuilding and finding

TEST_F(CategoriesTest, RebuildMakesEveryPathOfTheKeysWithSubCategories) {
    // A category that no stored key mentions, so it has to be gone from the rebuilt tree.
    WriteFile(TreeFile(), "Stale\r\n");
    // The last part of a key is the document's name and the parts before it are categories. Notesx
    // begins like the document name Notes, so the name must be cut off at the end of the key only.
    // With case ignored, a_b_More sorts before A_B_Notes, which is why the tree shows "a" and "b".
    // Single has no separator and gives a base category of its own name.
    StoreRecords({{"A_B_Notes", Record("Notes")},
                  {"A_Notesx_Notes", Record("Notes")},
                  {"a_b_More", Record("More")},
                  {"Single", Record("Single")}});
    Start();
    messages_.ExpectAsk(BoxKind::kInformation,
                        "Would you like to rebuild the Category tree from the existing items in "
                        "the database?",
                        Answer::kYes);
    form_->CategoriesArea().RebuildCategories1Click();
    // Keys of one path in other letter case share the category the first of them named.
    EXPECT_EQ(TreeOutline(Tree()), "a\n b\n Notesx\nSingle\n");
    // The old selection is not carried over, as its item belonged to the tree that was replaced.
    EXPECT_EQ(form_->CategoriesArea().SelectedCategory(), nullptr);
    // Without a selected category New Document would do nothing: it is shown disabled.
    EXPECT_FALSE(Find<QWidget>("NewDocumentBtn")->isEnabled());
    EXPECT_EQ(ReadFile(TreeFile()), "Stale\r\n");  // written at the next change or at close
}

struct FindCase {
    // The path may be in any letter case and may end in "_".
    std::string path;
    std::string found;  // path of the result, "-" for none
    std::string outline;
};

class FindCategoryTest : public CategoriesTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCategoryTest, FindsByPathIgnoringCase) {
    WriteFile(TreeFile(), "A\r\n B\r\n C\r\n");
    Start();
    // This is more than a question: a base category that is missing gets added to the tree. The
    // outline is compared afterwards for that reason.
    QTreeWidgetItem* item = form_->CategoriesArea().FindCategory(GetParam().path);
    EXPECT_EQ(item == nullptr ? "-" : form_->CategoriesArea().GetCategoryPath(item),
              GetParam().found);
    EXPECT_EQ(TreeOutline(Tree()), GetParam().outline);
}

// "a_c_" is found despite its case and its final separator. For "Gone_Sub" the missing base
// category Gone is made and returned, without Sub. "A_Missing" finds nothing and adds nothing.
// "A_B_C" gives A_B, because C lies beside B and not under it.
INSTANTIATE_TEST_SUITE_P(Paths, FindCategoryTest,
                         ::testing::Values(FindCase{"a_c_", "A_C", "A\n B\n C\n"},
                                           FindCase{"Gone_Sub", "Gone", "A\n B\n C\nGone\n"},
                                           FindCase{"A_Missing", "-", "A\n B\n C\n"},
                                           FindCase{"A_B_C", "A_B", "A\n B\n C\n"}));

// ---- Moving documents by dragging

struct DropCase {
    std::string target;  // "" for empty space
    std::vector<std::string> keys;
};

class DropTest : public CategoriesTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, SelectedRowsDroppedOnAnotherCategoryMoveUnderFreeNames) {
    WriteFile(TreeFile(), "Home\r\nWork\r\n");
    StoreRecords({{"Home_Plan", Record("Plan")},
                  {"Work_Call", Record("Call", "call text")},
                  {"Work_Memo", Record("Memo")},
                  {"Work_Plan", Record("Plan", "work plan")}});
    Start();
    Select("Work");
    // Rows are picked by the name they show, so the test does not depend on their order. The
    // others are set to unselected outright, which keeps Memo out of the move.
    for (int i = 0; i < RowCount(); ++i) {
        const QString name = Shown(i, 0);
        ListState().SetSelected(i, name == "Call" || name == "Plan");
    }
    form_->CategoriesArea().BeginDocumentDrag();
    QTreeWidgetItem* target =
        GetParam().target.empty() ? nullptr : LookupCategory(Tree(), GetParam().target);
    // The answer is not looked at, and the drop is made even where a drag would be refused.
    // TreeView1aDragDrop must therefore itself leave the documents alone for the source category
    // and for empty space.
    form_->CategoriesArea().TreeView1aDragOver(target);
    form_->CategoriesArea().TreeView1aDragDrop(target);
    form_->CategoriesArea().PZListViewEndDrag();

    EXPECT_EQ(StoredKeys(), GetParam().keys);
    // The source category is selected again at the end of the drag, also when the documents have
    // gone to another one.
    EXPECT_EQ(form_->CategoriesArea().GetCategoryPath(form_->CategoriesArea().SelectedCategory()),
              "Work");
}

// Home already has a Plan, so the one from Work arrives as "Plan 1" and Home's own keeps its key.
// Call finds its name free and keeps it, and Memo stays behind because it was not selected. The
// other two targets leave all four keys as they were.
INSTANTIATE_TEST_SUITE_P(
    Targets, DropTest,
    ::testing::Values(DropCase{"Home", {"Home_Call", "Home_Plan", "Home_Plan 1", "Work_Memo"}},
                      DropCase{"Work", {"Home_Plan", "Work_Call", "Work_Memo", "Work_Plan"}},
                      DropCase{"", {"Home_Plan", "Work_Call", "Work_Memo", "Work_Plan"}}));

TEST_F(CategoriesTest, DragIsRefusedOverItsOwnCategoryAndEmptySpace) {
    WriteFile(TreeFile(), "Home\r\nWork\r\n");
    StoreRecords({{"Work_Call", Record("Call")}});
    Start();
    Select("Work");
    form_->CategoriesArea().BeginDocumentDrag();
    // Work is where the listed documents come from, so dropping them there would move nothing. The
    // result tells whether the target would take a drop.
    EXPECT_FALSE(form_->CategoriesArea().TreeView1aDragOver(LookupCategory(Tree(), "Work")));
    EXPECT_FALSE(form_->CategoriesArea().TreeView1aDragOver(nullptr));
    EXPECT_TRUE(form_->CategoriesArea().TreeView1aDragOver(LookupCategory(Tree(), "Home")));
    form_->CategoriesArea().PZListViewEndDrag();  // not dropped: the source is selected again
    EXPECT_EQ(form_->CategoriesArea().GetCategoryPath(form_->CategoriesArea().SelectedCategory()),
              "Work");
    // Passing over Home, which would have accepted the drop, changes no key; only the drop itself
    // moves documents.
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_Call"});
}

}  // namespace
}  // namespace organizer_testing
