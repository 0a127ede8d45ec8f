// The records of new documents, by every way a new document comes in: each is the same, byte
// for byte, as the record the editor stored when the new text went through it (the header of
// a document opened at its start, the text with CR LF paragraph ends).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>

#include "../../desktop/wait_until.h"
#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/document_record.h"
#include "common/ini_file.h"
#include "common/new_document_text.h"
#include "netcomp/net_test_support.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/importer/define_data_form.h"

namespace organizer_testing {
namespace {

using netcomp::test::LoopbackServer;

// A text with every kind of paragraph end, a character outside the basic plane, a no-break
// space, a line separator and the characters that end a paragraph in the editor.
const std::string kMixed =
    "one\ntwo\r\nthree\rfour\xC2\xA0"
    "five\xE2\x80\xA8six\xE2\x80\xA9seven\xEF\xB7\x90"
    "eight\xEF\xB7\x91nine \xF0\x9F\x98\x80\t\x01x\x15";

// A new document's record as the editor stored it: opened at its start, no bookmarks, made
// and changed at the test's start time.
std::string NewRecord(const std::string& name, const std::string& text) {
    // The expected value is the whole record, header included, so comparing it with StoredValue
    // catches a changed caret, date or bookmark as well as changed text. Creation and change share
    // one value, as both happen at the test's start time.
    common::DocumentHeader header;
    header.name = name;
    header.modified = header.created = common::FromQDateTime(StartTime());
    header.caretLine = 0;
    header.caretColumn = 0;
    header.topLine = 0;
    return common::EncodeDocumentRecord(common::BuildHeaderText(header), text);
}

// Makes a script step that answers the name dialog with OK, or with Cancel for a null name. The
// lambda keeps the pointer and not a copy of the characters, so the name has to outlive the
// script; the callers pass literals.
ModalScript::Step Name(const char* name) {
    return [name](QWidget& dialog) {
        auto& form = static_cast<TDocNameForm&>(dialog);
        if (name == nullptr) {
            form.CancelBtn->click();
            return;
        }
        form.Edit1->setText(name);
        form.OkBtn->click();
    };
}

// Puts text into one running window by each route in turn and compares the stored bytes with what
// NewRecord builds. A second test checks the text rule itself against a bare editor. The routes
// share the window and its database, so the category left selected by one is the starting point of
// the next. Drops are waited for, while actions and hot keys have finished when their call
// returns.
class NewDocumentBytesTest : public OrganizerTest {
  protected:
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    TDefineDataForm& Importer() const { return *form_->findChild<TDefineDataForm*>(); }
    std::string WriteTextFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        WriteFile(path, bytes);
        return path;
    }
    QPoint CategoryPoint(const std::string& name) const {
        const auto found = Tree().findItems(QString::fromStdString(name), Qt::MatchRecursive);
        return Tree().visualItemRect(found.value(0)).center();
    }
    // Sends a complete drag to the viewport: enter, move and drop at the same point. The handlers
    // have run on return, but an import they started may still be going on.
    static void Drop(QWidget* viewport, const QMimeData& data, QPoint at) {
        constexpr Qt::DropActions kAllowed = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, kAllowed, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, kAllowed, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(at), kAllowed, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
    static std::unique_ptr<QMimeData> Files(const std::vector<std::string>& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        data->setUrls(urls);
        return data;
    }
    // The list follows the tree with a delay, so this waits until the category is really listed.
    // Comparing the listed path with a bare name works for top-level categories, and the name has
    // to exist, as the first match is taken unchecked.
    void SelectCategory(const char* name) {
        Tree().setCurrentItem(Tree().findItems(name, Qt::MatchExactly | Qt::MatchRecursive)[0]);
        ASSERT_TRUE(WaitUntil([&] { return form_->DocumentsArea().ListedPath() == name; }));
    }
};

// Before the editor was passed by, these were the bytes every way in stored; they stay so.
TEST_F(NewDocumentBytesTest, EveryWayInStoresTheRecordTheEditorStored) {
    // Gives each connection the same answer, with one bare LF and one CR LF, so the lookup's
    // result also has a line end to convert.
    LoopbackServer server(
        [](int connection) { LoopbackServer::SendAll(connection, "Domain: X\nLine two\r\n"); });
    // Templates is there for the last case, whose menu offers the Letter document stored in it.
    WriteFile(TreeFile(), "Work\r\nHome\r\nTemplates\r\n");
    StoreRecords({{"Work_A", Record("A", "x\r\ny")},
                  {"Work_B", Record("B", "z")},
                  {"Templates_Letter", Record("Letter", "Dear [Name],\nyours\rend")}});
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    // The address is known only once the server runs. It is added after WriteFile, which writes
    // the whole file, and before the window starts.
    common::IniFile(SettingsFile()).WriteString("Whois", "Server", server.Address());
    StartActive();
    // A file's bytes: mixed line ends and a byte that is not UTF-8 (é by the text rule).
    const std::string fileBytes = "one\ntwo\r\nthree\rfour\xE9";
    // What an imported file becomes: LF, CR LF and lone CR all turn into CR LF, the single byte E9
    // becomes the two bytes C3 A9, and the last line gets an end.
    const std::string fileText = "one\r\ntwo\r\nthree\r\nfour\xC3\xA9\r\n";

    // way labels a failure, act brings the text in, and key and text say which record must then
    // exist.
    struct Case {
        const char* way;
        std::function<void()> act;
        std::string key;
        std::string text;
    };
    // The order matters. The paste and the hot key choose no category and store in Work because
    // the merge before them selected it; the Whois case then moves to Home.
    const Case cases[] = {
        {"Import Document",
         [&] {
             // The underscore in the file name becomes a space in the document name, here and in
             // both file drops.
             const std::string file = WriteTextFile("by_dialog.txt", fileBytes);
             ModalScript script({[&](QWidget& dialog) {
                 auto* names = dialog.findChild<QLineEdit*>("fileNameEdit");
                 ASSERT_NE(names, nullptr);
                 names->setText(QString::fromStdString("\"" + file + "\""));
                 QTest::keyClick(names, Qt::Key_Return);
             }});
             Find<QAction>("ImportDocument1")->trigger();
         },
         "Work_by dialog.txt", fileText},
        {"files dropped on the list",
         [&] {
             Drop(List().viewport(), *Files({WriteTextFile("on_list.txt", fileBytes)}),
                  QPoint(5, 5));
             // Polls the database itself, since the drop returns before the document has to be
             // stored.
             ASSERT_TRUE(WaitUntil([&] { return !StoredValue("Work_on list.txt").empty(); }));
         },
         "Work_on list.txt", fileText},
        {"files dropped on the tree",
         [&] {
             Drop(Tree().viewport(), *Files({WriteTextFile("on_tree.txt", fileBytes)}),
                  CategoryPoint("Home"));
             ASSERT_TRUE(WaitUntil([&] { return !StoredValue("Home_on tree.txt").empty(); }));
         },
         "Home_on tree.txt", fileText},
        {"text dropped on the tree",
         [&] {
             auto data = std::make_unique<QMimeData>();
             // This text goes through the importer and not the file import, so it follows the
             // new-text rule and gets no extra end after its last line.
             data->setText(QString::fromUtf8(kMixed));
             Drop(Tree().viewport(), *data, CategoryPoint("Work"));
             ASSERT_TRUE(WaitUntil([&] { return Importer().isVisible(); }));
             Importer().description().setText("Dropped");
             QTest::mouseClick(Importer().findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
         },
         "Work_Dropped", common::NewDocumentText(kMixed)},
        {"Merge Selected",
         [&] {
             // A merge takes the rows selected in the list, so Work has to be the listed category.
             SelectCategory("Work");
             for (int row = 0; row < RowCount(); ++row) {
                 const std::string name = Rows().Cell(row, kNameColumn);
                 // Sets each row one way or the other, which also deselects the document that the
                 // case before left open.
                 ListState().SetSelected(row, name == "A" || name == "B");
             }
             QAction& merge = *Find<QAction>("MergeSelected1");
             // The action becomes enabled some time after the selection changes, and triggering it
             // while disabled would do nothing.
             ASSERT_TRUE(WaitUntil([&] { return merge.isEnabled(); }));
             ModalScript script({[](QWidget& dialog) {
                 auto& importer = static_cast<TDefineDataForm&>(dialog);
                 importer.description().setText("Merged");
                 ModalScript::Press(dialog, "BitBtn1");
             }});
             merge.trigger();
         },
         "Work_Merged", "x\r\ny\r\nz"},
        {"Paste New Document",
         [&] {
             QGuiApplication::clipboard()->setText(QString::fromUtf8(kMixed));
             ModalScript script({Name("Pasted")});
             Find<QAction>("PasteNewDocumentPop")->trigger();
         },
         "Work_Pasted", common::NewDocumentText(kMixed)},
        {"the second hot key",
         [&] {
             // A lone CR and a lone LF, each of which counts as a full paragraph end and becomes
             // CR LF.
             QGuiApplication::clipboard()->setText("by\rthe\nkey");
             ModalScript script({Name("By Key")});
             form_->HotKeysArea().WMHotKey(2);
         },
         "Work_By Key", "by\r\nthe\r\nkey"},
        {"Import Whois",
         [&] {
             // Whois results go into the listed category, so Home is chosen first.
             SelectCategory("Home");
             ModalScript script({[](QWidget& dialog) {
                 auto& names = static_cast<TDocNameForm&>(dialog);
                 // The typed name serves twice: it is what gets looked up and the name the
                 // document is stored under.
                 QTest::keyClicks(names.Edit1, "x.test");
                 QTest::keyClick(names.Edit1, Qt::Key_Return);
             }});
             Find<QAction>("ImportWhois1")->trigger();
         },
         "Home_x.test", "Domain: X\r\nLine two\r\n"},
        {"a template",
         [&] {
             // Gives the category rows a place on screen, so that CategoryPoint has a rectangle to
             // work with.
             Tree().expandAll();
             // The pointer is placed on Work before the pop-up's handler runs. Home is still the
             // selected category, yet the document goes into Work.
             QCursor::setPos(Tree().viewport()->mapToGlobal(CategoryPoint("Work")));
             form_->CategoriesArea().CategoryPopupPopup();
             QMenu& menu = *Find<QMenu>("UseNewTemplatePop");
             // front() on an empty list would be undefined, so the case stops here if the menu was
             // not filled.
             ASSERT_FALSE(menu.actions().isEmpty());
             // The one dialog that comes up is cancelled. The document is made all the same, under
             // the template's name and with [Name] left as written.
             ModalScript script({Name(nullptr)});
             menu.actions().front()->trigger();
         },
         "Work_Letter", "Dear [Name],\r\nyours\r\nend"},
    };
    // Each case is checked before the next one acts, because the next changes which document is
    // open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        c.act();
        // Takes the category off the key: "Work_by dialog.txt" gives "by dialog.txt", the name
        // that the header must hold.
        const std::string name = common::DocumentNameOfKey(c.key);
        EXPECT_EQ(StoredValue(c.key), NewRecord(name, c.text));
        // The new document is the one shown, as stored.
        EXPECT_EQ(ListState().CurrentName(), name);
        EXPECT_EQ(Memo().Text(), c.text);
        // The text shown must already equal the stored one; an editor that counted as modified
        // would have something left to save.
        EXPECT_FALSE(Memo().Modified());
    }
    EXPECT_TRUE(messages_.Shown().empty());
}

// The text rule for new documents gives what the editor holds once the text is put into it
// as new text.
TEST_F(NewDocumentBytesTest, TheNewTextIsWhatTheEditorHolds) {
    // Covers the edges of the rule: no text, a final line end, ends in a row, invalid and cut-off
    // UTF-8, and an embedded nul. The last needs its length of 12 given, as the string would
    // otherwise stop at the nul.
    const std::string cases[] = {
        "",
        "plain",
        "ends\r\n",
        "\n\n\r\r\n",
        kMixed,
        "not UTF-8: \xE9\xFF\x80 and \xE2\x80",
        "marks at the end \xE2\x80\xA9",
        std::string("nul \0 inside", 12),
    };
    // One editor serves all cases, so each also shows that nothing of the text before it remains.
    MemoEdit memo;
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        memo.SetText(text, MemoEdit::Ends::CrLf);
        EXPECT_EQ(common::NewDocumentText(text), memo.Text());
    }
}

}  // namespace
}  // namespace organizer_testing
