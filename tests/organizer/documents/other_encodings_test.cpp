// Text and names that are not UTF-8, as another program may have stored them: every letter
// shows, a document that is edited is stored as UTF-8 with every letter kept, and keys and
// tree lines keep their bytes until the user renames them.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../../common/source_bytes_table.h"
#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/document_list.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/search/power_search_form.h"

namespace organizer_testing {
namespace {

using platform::Answer;
using platform::BoxKind;

// Keys, texts and file contents are compared here as std::string bytes, while QString comparisons
// check the letters on screen. The two differ for the same name: a "ü" shown as U+00FC may be
// stored as the single byte FC or as the UTF-8 pair C3 BC.
class OtherEncodingsTest : public OrganizerTest {
  protected:
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    std::string Text(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key)).text;
    }
    // Both files are written before the start, so that the form comes up with this tree and this
    // category selected. The arguments go into the files as given, which lets a test pass names
    // that are not UTF-8.
    void StartActiveWith(const std::string& tree, const std::string& lastCategory) {
        WriteFile(TreeFile(), tree);
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=" + lastCategory + "\r\n");
        StartActive();
    }
    // The leading line feed makes the key match only at the start of a line, so a key on the very
    // first line is not found. The offset of 2 skips that line feed and the "=". A last line
    // without "\r" still works: substr cuts the oversized count at the end of the text.
    std::string SettingsValue(const std::string& key) {
        const std::string ini = ReadFile(SettingsFile());
        const std::size_t at = ini.find("\n" + key + "=");
        if (at == std::string::npos) return "(none)";
        const std::size_t begin = at + key.size() + 2;
        return ini.substr(begin, ini.find('\r', begin) - begin);
    }
};

TEST_F(OtherEncodingsTest, EditedDocumentsAreStoredAsUtf8WithEveryLetterKept) {
    std::vector<std::pair<std::string, std::string>> records;
    // The name of the case serves as document name and as second half of the key, so the loop
    // below can find each document by it.
    for (const SourceBytesCase& c : SourceBytesTable()) {
        records.push_back({std::string("Work_") + c.what, Record(c.what, c.source)});
    }
    StoreRecords(records);
    StartActiveWith("Work\r\n", "Work");
    for (const SourceBytesCase& c : SourceBytesTable()) {
        form_->SearchArea().ShowSearchHit("Work", c.what);
        // Checked before typing, so that the key press cannot edit the document of another case.
        ASSERT_EQ(ListState().CurrentName(), c.what);
        Memo().setFocus();
        // A real edit is needed, since a document that is only opened keeps its stored bytes.
        QTest::keyClick(&Memo(), Qt::Key_X);
        form_->DocumentsArea().CheckToSaveUpdatedDocument();
        EXPECT_EQ(Text(std::string("Work_") + c.what), c.edited) << c.what;
    }
}

TEST_F(OtherEncodingsTest, ImportedFilesAreStoredAsUtf8WithEveryLetterKept) {
    StartActiveWith("Work\r\n", "Work");
    for (const SourceBytesCase& c : SourceBytesTable()) {
        const std::string file = dir_.File(std::string(c.what) + ".txt");
        WriteFile(file, c.source);
        // The answer is prepared before the action is triggered, because the dialog opens inside
        // trigger(). A failed ASSERT in the lambda leaves only the lambda, not the test.
        ModalScript script({[&](QWidget& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(file));
            QTest::keyClick(name, Qt::Key_Return);
        }});
        Find<QAction>("ImportDocument1")->trigger();
        // The document takes the whole file name, extension included, and lands in the current
        // category: "a.txt" would be stored under "Work_a.txt".
        EXPECT_EQ(Text(std::string("Work_") + c.what + ".txt"), c.imported) << c.what;
    }
}

// A database another program wrote in Windows-1252: the category "B\xFCro" with the document
// "Notiz" (key "B\xFCro_Notiz"), its text "caf\xE9".
class Windows1252DatabaseTest : public OtherEncodingsTest {
  protected:
    // Called by the tests rather than run as SetUp, because some of them store other records and
    // start with a longer tree.
    void StartOverFixture() {
        StoreRecords(
            {{"B\xFC"
              "ro_Notiz",
              Record("Notiz", "caf\xE9")}});
        StartActiveWith(kTree,
                        "B\xFC"
                        "ro");
    }
    static constexpr const char* kTree =
        "B\xFC"
        "ro\r\n";
};

TEST_F(Windows1252DatabaseTest, TheCategoryListsItsDocumentWithEveryLetterShown) {
    StartOverFixture();
    // A selection at this point means that the name from the settings was matched to the tree
    // line.
    ASSERT_NE(form_->CategoriesArea().SelectedCategory(), nullptr);
    // A lone byte FC is not valid UTF-8, so reading the line as UTF-8 could not give this letter.
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), QStringLiteral("B\u00FCro"));
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Shown(0, kNameColumn), "Notiz");
    EXPECT_EQ(Memo().toPlainText(), QStringLiteral("caf\u00E9"));
}

TEST_F(Windows1252DatabaseTest, PowerSearchFindsAndOpensIt) {
    StoreRecords({{"B\xFC"
                   "ro_Notiz",
                   Record("Notiz", "caf\xE9")},
                  {"Home_Other", Record("Other", "nothing")}});
    // Starts in the other category, so that opening the hit has to change the category as well.
    StartActiveWith(std::string(kTree) + "Home\r\n", "Home");
    TESearchForm search(form_->Documents(), form_->SearchArea(), form_->Context());
    form_->SearchArea().SetSearchForm(&search);
    form_->SearchArea().s1Click();
    // The search text is Unicode while the record holds the byte E9, so a hit depends on the
    // stored text being converted before it is compared.
    search.findChild<QLineEdit*>("FindText")->setText(QStringLiteral("caf\u00E9"));
    auto* category = search.findChild<QComboBox*>("SearchCategory");
    category->setCurrentIndex(category->findText(QStringLiteral("B\u00FCro")));
    search.findChild<QPushButton*>("FindBtn")->click();
    auto* hits = search.findChild<QTreeWidget*>("PZListView1");
    ASSERT_EQ(hits->topLevelItemCount(), 1);
    EXPECT_EQ(hits->topLevelItem(0)->text(1), QStringLiteral("B\u00FCro"));
    hits->setCurrentItem(hits->topLevelItem(0));
    search.PZListView1DblClick();
    // The path is the stored bytes, not the text that the tree shows.
    EXPECT_EQ(form_->CategoriesArea().GetCategoryPath(form_->CategoriesArea().SelectedCategory()),
              "B\xFC"
              "ro");
    EXPECT_EQ(Memo().toPlainText(), QStringLiteral("caf\u00E9"));
    // The search form is a local object, so the main form has to let go of it before it is
    // destroyed here.
    form_->SearchArea().SetSearchForm(nullptr);
}

TEST_F(Windows1252DatabaseTest, RebuildKeepsItAndACloseLeavesTreeAndSettingByteForByte) {
    StartOverFixture();
    // Registered before the click, because the question is asked while the click handler runs.
    messages_.ExpectAsk(BoxKind::kInformation,
                        "Would you like to rebuild the Category tree from the existing items in "
                        "the database?",
                        Answer::kYes);
    form_->CategoriesArea().RebuildCategories1Click();
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    // The rebuild makes the tree anew, so the category is selected and listed again before the
    // rows are checked.
    SelectCategoryItem(Tree(), Tree().topLevelItem(0));
    form_->DocumentsArea().TreeView1aClick();
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Memo().toPlainText(), QStringLiteral("caf\u00E9"));
    ASSERT_TRUE(form_->close());
    EXPECT_EQ(ReadFile(TreeFile()), kTree);
    EXPECT_EQ(SettingsValue("LastCategoryName"),
              "B\xFC"
              "ro");
    // Opened and not edited: the record keeps its bytes too.
    EXPECT_EQ(StoredValue("B\xFC"
                          "ro_Notiz"),
              Record("Notiz", "caf\xE9"));
}

TEST_F(Windows1252DatabaseTest, ARenameWritesTheNewNameAndTheSameNameKeepsTheBytes) {
    StartOverFixture();
    form_->CategoriesArea().RenameCategoryClick();
    auto* edit = Find<QLineEdit>("CatRenameEdit");
    // Confirmed as shown: nothing is renamed.
    form_->CategoriesArea().CatRenameEditKeyDown(Qt::Key_Return);
    // Writing back the shown text as UTF-8 would have turned FC into C3 BC in the key, so an
    // unchanged key proves that the name was left alone.
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"B\xFC"
                                                     "ro_Notiz"});
    EXPECT_EQ(ReadFile(TreeFile()), kTree);

    form_->CategoriesArea().RenameCategoryClick();
    edit->setText(QStringLiteral("B\u00FCro 2"));
    form_->CategoriesArea().CatRenameEditKeyDown(Qt::Key_Return);
    // The new name replaces the whole category part, so its "ü" is now C3 BC, and the document
    // part "Notiz" follows unchanged.
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"B\xC3\xBCro 2_Notiz"});
    // Read before the close: the rename itself already writes the tree file.
    EXPECT_EQ(ReadFile(TreeFile()), "B\xC3\xBCro 2\r\n");
    ASSERT_TRUE(form_->close());
    EXPECT_EQ(SettingsValue("LastCategoryName"), "B\xC3\xBCro 2");
}

// A document whose name is not UTF-8 is saved, moved and deleted under its own key.
TEST_F(Windows1252DatabaseTest, ADocumentIsSavedMovedAndDeletedUnderItsOwnKey) {
    // Both halves of the key hold a byte that is not UTF-8, the category FC and the name C4.
    const std::string key =
        "B\xFC"
        "ro_\xC4rger";
    StoreRecords({{key, Record("\xC4rger", "alt")}});
    StartActiveWith(std::string(kTree) + "Home\r\n",
                    "B\xFC"
                    "ro");
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Shown(0, kNameColumn), QStringLiteral("\u00C4rger"));
    Memo().setFocus();
    QTest::keyClick(&Memo(), Qt::Key_X);
    form_->DocumentsArea().CheckToSaveUpdatedDocument();
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{key});
    // The caret of a freshly opened document is at its start, so the typed letter comes before
    // "alt".
    EXPECT_EQ(Text(key), "xalt");
    // Header line 0 keeps the name as the key holds it.
    EXPECT_EQ(common::SplitHeaderLines(common::DecodeDocumentRecord(StoredValue(key)).header)[0],
              "\xC4rger");

    // The drag handlers are called in the order of a real drag: begin on the selected row, over
    // the target, drop, end.
    ListState().SetSelected(0, true);
    form_->CategoriesArea().BeginDocumentDrag();
    QTreeWidgetItem* home = LookupCategory(Tree(), "Home");
    form_->CategoriesArea().TreeView1aDragOver(home);
    form_->CategoriesArea().TreeView1aDragDrop(home);
    form_->CategoriesArea().PZListViewEndDrag();
    // A move replaces only the category part, so the name keeps its byte C4.
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Home_\xC4rger"});

    // The document is now in this category, which must be listed before the document can be
    // deleted from it.
    SelectCategoryItem(Tree(), home);
    form_->DocumentsArea().TreeView1aClick();
    messages_.ExpectAsk(BoxKind::kWarning, "Delete Document \"\xC4rger\"?", Answer::kYes);
    form_->DocumentsArea().DeleteDocumentClick();
    EXPECT_TRUE(StoredKeys().empty());
}

}  // namespace
}  // namespace organizer_testing
