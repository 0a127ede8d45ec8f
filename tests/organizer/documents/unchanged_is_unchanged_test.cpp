// What the user did not change keeps its bytes: a rename confirmed with the name as shown
// writes nothing, whatever bytes the stored name holds; commands that edit no text leave the
// record's text as it was; and after a rename every listed document opens and saves under
// the key it is listed under.
#include <QLineEdit>
#include <QTest>

#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/editor/memo_edit.h"
#include "store/qdb.h"

namespace organizer_testing {
namespace {

// Stored names as other programs or older versions wrote them: the bytes Windows-1252
// leaves undefined, a TAB, Windows-1252 letters, UTF-8.
struct StoredNameCase {
    const char* what;
    std::string name;
};

const std::vector<StoredNameCase>& StoredNames() {
    static const std::vector<StoredNameCase> names = {
        {"x81", "A\x81"},
        {"x8D", "A\x8D"},
        {"x8F", "A\x8F"},
        {"x90", "A\x90"},
        {"x9D", "Remind\x9D"},
        {"AllUndefined", "Caf\xE9 \x80\x81\x8D\x8F\x90\x9D"},
        {"Tab", "D\tX"},
        {"Windows1252", "B\xFCro \xC4rger"},
        {"Utf8", "Caf\xC3\xA9 \xE2\x82\xAC"},
    };
    return names;
}

class UnchangedTest : public OrganizerTest {
  protected:
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    void StartWith(const std::string& category,
                   const std::vector<std::pair<std::string, std::string>>& records) {
        StoreRecords(records);
        WriteFile(TreeFile(), category + "\r\n");
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=" + category + "\r\n");
        StartActive();
    }
    std::string SettingsValue(const std::string& key) {
        const std::string ini = ReadFile(SettingsFile());
        const std::size_t at = ini.find("\n" + key + "=");
        if (at == std::string::npos) return "(none)";
        const std::size_t begin = at + key.size() + 2;
        return ini.substr(begin, ini.find('\r', begin) - begin);
    }
    // Opens the row, types "x" at the text's start and saves.
    void EditRow(int row) {
        List().setCurrentIndex(Rows().index(row, 0));
        form_->DocumentsArea().PZListViewClick();
        Memo().setFocus();
        QTextCursor start(Memo().document());
        Memo().setTextCursor(start);
        QTest::keyClick(&Memo(), Qt::Key_X);
        form_->DocumentsArea().CheckToSaveUpdatedDocument();
    }
    std::string Text(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key)).text;
    }
    // Confirms the name dialog of the next Rename Document with what it shows.
    static ModalScript::Step ConfirmAsShown() {
        return [](QWidget& dialog) {
            auto& names = static_cast<TDocNameForm&>(dialog);
            QTest::keyClick(names.Edit1, Qt::Key_Return);
        };
    }
};

// Rename Document and Rename Category confirmed with the name as shown: the tree file, the
// keys, the records and LastCategoryName keep every byte, no box is shown; the documents
// then open and a typed edit is stored under the key they are listed under.
TEST_F(UnchangedTest, ARenameConfirmedAsShownWritesNothing) {
    for (const StoredNameCase& c : StoredNames()) {
        SCOPED_TRACE(c.what);
        // The name as a document's name.
        {
            const std::string key = "Work_" + c.name;
            const std::string record = Record(c.name, "text \x9D");
            StartWith("Work", {{key, record}});
            ASSERT_EQ(RowCount(), 1);
            ModalScript dialogs({ConfirmAsShown()});
            form_->DocumentsArea().RenameDocumentClick();
            EXPECT_EQ(StoredKeys(), std::vector<std::string>{key});
            EXPECT_EQ(StoredValue(key), record);
            EditRow(0);
            EXPECT_EQ(StoredKeys(), std::vector<std::string>{key});
            EXPECT_EQ(Text(key), "xtext \xC2\x9D");
            ASSERT_TRUE(form_->close());
            form_.reset();
        }
        std::filesystem::remove(DatabaseFile());
        // The name as a category's name.
        {
            const std::string key = c.name + "_Note";
            const std::string record = Record("Note", "text \x9D");
            StartWith(c.name, {{key, record}});
            ASSERT_NE(form_->CategoriesArea().SelectedCategory(), nullptr);
            form_->CategoriesArea().RenameCategoryClick();
            auto* edit = Find<QLineEdit>("CatRenameEdit");
            ASSERT_TRUE(edit->isVisible());
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_FALSE(edit->isVisible());
            EXPECT_EQ(ReadFile(TreeFile()), c.name + "\r\n");
            EXPECT_EQ(StoredKeys(), std::vector<std::string>{key});
            EXPECT_EQ(StoredValue(key), record);
            EditRow(0);
            EXPECT_EQ(StoredKeys(), std::vector<std::string>{key});
            EXPECT_EQ(Text(key), "xtext \xC2\x9D");
            ASSERT_TRUE(form_->close());
            form_.reset();
            EXPECT_EQ(ReadFile(TreeFile()), c.name + "\r\n");
            EXPECT_EQ(SettingsValue("LastCategoryName"), c.name);
        }
        std::filesystem::remove(DatabaseFile());
    }
}

// A category renamed for real: its listed documents open with their text and save under
// their new keys; no record is written under a key no category holds.
TEST_F(UnchangedTest, AfterACategoryRenameTheListedDocumentsOpenAndSaveUnderTheirNewKeys) {
    StartWith("Work", {{"Work_A", Record("A", "alpha")}, {"Work_B", Record("B", "beta")}});
    form_->CategoriesArea().RenameCategoryClick();
    auto* edit = Find<QLineEdit>("CatRenameEdit");
    edit->setText("Jobs");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Jobs_A", "Jobs_B"}));
    EditRow(1);
    EXPECT_EQ(Memo().toPlainText(), "xbeta");
    EditRow(0);
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Jobs_A", "Jobs_B"}));
    EXPECT_EQ(Text("Jobs_A"), "xalpha");
    EXPECT_EQ(Text("Jobs_B"), "xbeta");
}

// The open document's record taken away meanwhile (by the other program): the save says so,
// writes nothing and keeps the text modified.
TEST_F(UnchangedTest, ASaveOfADocumentWhoseKeyIsGoneSaysSoAndWritesNothing) {
    StartWith("Work", {{"Work_A", Record("A", "alpha")}, {"Work_B", Record("B", "beta")}});
    EditRow(0);
    ASSERT_EQ(Text("Work_A"), "xalpha");
    {
        store::TQDB db;
        db.SetFileName(DatabaseFile());
        ASSERT_TRUE(db.LocateKey("Work_A"));
        db.DeleteItem();
        db.Close();
    }
    QTest::keyClick(&Memo(), Qt::Key_Y);
    messages_.ExpectInform(
        "Document no longer exists, changes not saved. The text stays in the editor.");
    form_->DocumentsArea().CheckToSaveUpdatedDocument();
    QTest::qWait(50);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_B"});
    EXPECT_TRUE(Memo().Modified());
    EXPECT_EQ(Memo().toPlainText(), "xyalpha");
    // Said once: a second save says it only in the status line.
    QTest::keyClick(&Memo(), Qt::Key_Z);
    form_->DocumentsArea().CheckToSaveUpdatedDocument();
    QTest::qWait(50);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_B"});
    EXPECT_TRUE(messages_.Done());
}

// Commands that edit no text: each leaves the record's text byte for byte, and every header
// line but the one it changes.
TEST_F(UnchangedTest, CommandsThatEditNoTextKeepTheRecordsTextBytes) {
    // A record as another program wrote it: LF ended header lines, a text in Windows-1252
    // with a byte it leaves undefined and mixed line ends; its reminder is due.
    const std::string date =
        common::DateTimeToValueText(common::FromQDateTime(StartTime().addDays(-1)));
    const std::string text = "caf\xE9 \x9D\r\nline\nlast\r";
    const std::string header = "Plan\n" + date + "\n" + date + "\n" + date + "\n0|\n\n\n";
    const std::string record = common::EncodeDocumentRecord(header, text);
    struct Command {
        const char* what;
        std::function<void()> run;
        int changedLine;  // -1: none
        std::string key;  // where the record is afterwards
    };
    const Command commands[] = {
        {"SetReminder",
         [this] {
             ModalScript dialogs({ModalScript::Click("OKBtn")});
             form_->CheckEnabled();
             form_->Commands().Action("SetReminder1").trigger();
         },
         common::kHeaderReminder, "Work_Plan"},
        {"ClearReminder", [this] { form_->RemindersArea().ClearReminder(); },
         common::kHeaderReminder, "Work_Plan"},
        {"AlarmOk",
         [this] {
             ModalScript dialogs({ModalScript::Click("OKBtn")});
             form_->RemindersArea().Tick();
         },
         common::kHeaderReminder, "Work_Plan"},
        {"RenameDocument",
         [this] {
             ModalScript dialogs({[](QWidget& dialog) {
                 auto& names = static_cast<TDocNameForm&>(dialog);
                 names.Edit1->setText("Renamed");
                 QTest::keyClick(names.Edit1, Qt::Key_Return);
             }});
             form_->DocumentsArea().RenameDocumentClick();
         },
         common::kHeaderName, "Work_Renamed"},
        {"RenameCategory",
         [this] {
             form_->CategoriesArea().RenameCategoryClick();
             auto* edit = Find<QLineEdit>("CatRenameEdit");
             edit->setText("Jobs");
             QTest::keyClick(edit, Qt::Key_Return);
         },
         -1, "Jobs_Plan"},
        {"MoveByDrag",
         [this] {
             ListState().SetSelected(0, true);
             form_->CategoriesArea().BeginDocumentDrag();
             QTreeWidgetItem* home = LookupCategory(Tree(), "Home");
             form_->CategoriesArea().TreeView1aDragOver(home);
             form_->CategoriesArea().TreeView1aDragDrop(home);
             form_->CategoriesArea().PZListViewEndDrag();
         },
         -1, "Home_Plan"},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.what);
        StoreRecords({{"Work_Plan", record}});
        WriteFile(TreeFile(), "Work\r\nHome\r\n");
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
        StartActive();
        ASSERT_EQ(RowCount(), 1);
        ASSERT_EQ(Memo().toPlainText(), QStringLiteral("caf\u00E9 \u009D\nline\nlast\n"));
        command.run();
        ASSERT_EQ(StoredKeys(), std::vector<std::string>{command.key});
        const common::DocumentRecord after = common::DecodeDocumentRecord(StoredValue(command.key));
        EXPECT_EQ(after.text, text);
        const std::vector<std::string> before = common::SplitHeaderLines(header);
        const std::vector<std::string> lines = common::SplitHeaderLines(after.header);
        for (int i = 0; i < static_cast<int>(before.size()); ++i) {
            if (i == command.changedLine) continue;
            EXPECT_EQ(common::HeaderLineAt(lines, i), before[static_cast<std::size_t>(i)]) << i;
        }
        // The header's own line ends stay too.
        if (command.changedLine < 0) {
            EXPECT_EQ(after.header, header);
        }
        ASSERT_TRUE(form_->close());
        form_.reset();
        std::filesystem::remove(DatabaseFile());
    }
}

}  // namespace
}  // namespace organizer_testing
