// Documents made from elsewhere: files and text dropped on the tree and the list, merged
// documents, the clipboard's text, and the importer's checks.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <functional>

#include "../../desktop/wait_until.h"
#include "../../fileio/fault_injection_env.h"
#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/document_key.h"
#include "organizer/documents/combined_text.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/importer/define_data_form.h"

namespace {

using namespace organizer_testing;

// Each test prepares records and files on disk, starts the main window through StartWith, feeds it
// real Qt drag, key and mouse events or triggers its actions, and reads the database back with
// StoredKeys and StoredText. A drop may finish its work after the event has been handled, so tests
// wait with WaitUntil before they look at its result. Message boxes are announced to messages_
// ahead of the step that raises them, and a modal dialog is answered by a ModalScript created
// before the dialog opens.
class ImporterTest : public OrganizerTest {
  protected:
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    // Looks the importer up on each call and dereferences the result at once, so form_ must exist
    // and own one. Callers poll isVisible() on it to learn when a drop has brought it up.
    TDefineDataForm& Importer() const { return *form_->findChild<TDefineDataForm*>(); }
    // Collects the listed names from top to bottom, so a comparison checks their order too. It
    // tells what the window shows, while StoredKeys tells what the database holds.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < RowCount(); ++row) {
            names.push_back(Rows().Cell(row, kNameColumn));
        }
        return names;
    }
    // Decodes the record and drops its header. Keys are the category, an underscore and the
    // document name, as in "Work_Open".
    std::string StoredText(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key)).text;
    }

    // Starts over the categories Work and Home, Work listed, with the given documents.
    void StartWith(const std::vector<std::pair<std::string, std::string>>& records) {
        WriteFile(TreeFile(), "Work\r\nHome\r\n");
        StoreRecords(records);
        // settings_ goes in front of [Defaults], so a test that needs sections of its own has to
        // set it before calling StartWith. Tree, records and settings are all written before
        // Start(), which opens the window over them.
        WriteFile(SettingsFile(), settings_ + "[Defaults]\r\nLastCategoryName=Work\r\n");
        Start();
        form_->activateWindow();
        // A failed ASSERT here leaves only StartWith; the calling test still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    // The centre of the category's row in viewport coordinates, which is what the drag events
    // take. The whole name is compared, at any depth of the tree, but the row has to be visible:
    // one inside a collapsed parent has no rectangle.
    QPoint CategoryPoint(const std::string& name) const {
        const auto found = Tree().findItems(QString::fromStdString(name), Qt::MatchRecursive);
        return Tree().visualItemRect(found.value(0)).center();
    }

    // A drag that enters the widget and moves to `at`.
    static void Hover(QWidget* viewport, const QMimeData& data, QPoint at) {
        // The enter comes before the move, as in a real drag. sendEvent calls the handlers
        // directly, so both have run when Hover returns and no system drag or pointer is involved.
        QDragEnterEvent enter(at, kAllowed, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, kAllowed, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    // The same, let go there.
    static void Drag(QWidget* viewport, const QMimeData& data, QPoint at) {
        Hover(viewport, data, at);
        // The button is already up when a drop arrives, hence NoButton here and LeftButton in the
        // moves before it. Callers pass temporary mime data that dies with their statement, so
        // work done after the drop cannot read from it any more.
        QDropEvent drop(QPointF(at), kAllowed, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
    // The actions the source offers. The functions above may use it before this line because
    // member bodies see the complete class.
    static constexpr Qt::DropActions kAllowed = Qt::CopyAction | Qt::MoveAction;
    // Gives local paths as file URLs in the order received; the test of the unreadable file
    // depends on that order.
    static std::unique_ptr<QMimeData> Files(const std::vector<std::string>& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        data->setUrls(urls);
        return data;
    }
    static std::unique_ptr<QMimeData> Text(const QString& text) {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }
    std::string WriteTextFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        WriteFile(path, bytes);
        return path;
    }

    // Must be empty or end with a line end, because the [Defaults] header is appended directly to
    // it.
    std::string settings_;
};

// ---- Files

TEST_F(ImporterTest, DroppedFilesBecomeDocumentsUnderFreeNamesAfterTheOpenOneIsSaved) {
    StartWith({{"Work_Open", Record("Open", "before")}});
    Memo().setFocus();
    // The document is open with its caret at the start, so the typed words land in front of the
    // old text and give "edited before".
    QTest::keyClicks(&Memo(), "edited ");
    // The name holds an underscore, the character that separates category and name in a key; the
    // document gets a space in its place. The last line has no end, and the import adds one.
    const std::string file = WriteTextFile("my_notes.txt", "first\nsecond");
    Drag(List().viewport(), *Files({file}), QPoint(5, 5));
    // Waiting for the new row before dropping the same file again makes sure that its name is
    // taken when the second import chooses one, which then becomes "my notes.txt 1".
    ASSERT_TRUE(WaitUntil([&] { return Names().size() == 2; }));
    Drag(List().viewport(), *Files({file}), QPoint(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return Names().size() == 3; }));

    // The keys come in an order that ignores case: "my notes" stands before "Open", though a
    // capital O is the lower byte.
    EXPECT_EQ(StoredKeys(),
              (std::vector<std::string>{"Work_my notes.txt", "Work_my notes.txt 1", "Work_Open"}));
    EXPECT_EQ(StoredText("Work_my notes.txt"), "first\r\nsecond\r\n");
    EXPECT_EQ(StoredText("Work_my notes.txt 1"), "first\r\nsecond\r\n");
    // The edit made before the drop replaced the editor is kept.
    EXPECT_EQ(StoredText("Work_Open"), "edited before");
    // The last one imported is the open document.
    EXPECT_EQ(ListState().CurrentName(), "my notes.txt 1");
    EXPECT_EQ(Memo().Text(), "first\r\nsecond\r\n");
}

TEST_F(ImporterTest, ImportDocumentTakesTheFilesChosenInTheDialog) {
    StartWith({});
    const std::string first = WriteTextFile("a_b.txt", "a\r\nb");
    const std::string second = WriteTextFile("c.txt", "c");
    // The dialog runs inside trigger(), which does not return until it is closed, so its answer
    // has to be prepared first.
    ModalScript script({[&](QWidget& dialog) {
        // This is the object name in Qt's own file dialog; a native dialog would have no such
        // child.
        auto* names = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(names, nullptr);
        // Several files go into the one line as full paths, each in double quotes with a space
        // between them.
        names->setText(QString::fromStdString("\"" + first + "\" \"" + second + "\""));
        QTest::keyClick(names, Qt::Key_Return);
    }});
    Find<QAction>("ImportDocument1")->trigger();
    // No wait is needed here, unlike after a drop: the import is done when trigger() returns.
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Work_a b.txt", "Work_c.txt"}));
    // The CR LF already in the file is not doubled; just the missing end of the last line is
    // added.
    EXPECT_EQ(StoredText("Work_a b.txt"), "a\r\nb\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a b.txt", "c.txt"}));
}

TEST_F(ImporterTest, AFileThatCannotBeReadStopsTheImportAndKeepsThoseBefore) {
    fileio::FaultInjectionEnv env;
    // Set before StartWith, so that the window is started with this file system.
    fileEnv_ = &env;
    StartWith({});
    // The second file will fail to open and the fourth is never written. An import that went on
    // after the failure would store three.txt and then meet a second error, so both the stored
    // keys and the messages would show it.
    const std::vector<std::string> files = {WriteTextFile("one.txt", "1"),
                                            WriteTextFile("two.txt", "2"),
                                            WriteTextFile("three.txt", "3"), dir_.File("gone.txt")};
    // Part of the path is enough to choose the file, while the error text carries the full path.
    env.FailOpenFor("two.txt");
    messages_.ExpectError("injected open failure: " + files[1]);
    // Files dropped on a category of the tree go into that category.
    Drag(Tree().viewport(), *Files(files), CategoryPoint("Home"));
    // The error is the sign that the import has reached the second file; the first is stored by
    // then.
    ASSERT_TRUE(WaitUntil([&] { return messages_.Done(); }));
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Home_one.txt"});
    EXPECT_EQ(Tree().currentItem()->text(0), "Home");
    // env is a local of this test and is destroyed when the body ends, whereas form_ belongs to
    // the fixture and would outlive it.
    form_->close();
    form_.reset();  // before the file system it goes through
}

TEST_F(ImporterTest, ADragGivenUpOverTheTreeChangesNothing) {
    StartWith({{"Work_Open", Record("Open", "text")}});
    QTreeWidgetItem* home = Tree().findItems("Home", Qt::MatchExactly).value(0);
    Hover(Tree().viewport(), *Files({WriteTextFile("a.txt", "a")}), CategoryPoint("Home"));
    // The category under the pointer is marked, not selected.
    EXPECT_TRUE(home->data(0, Qt::BackgroundRole).isValid());
    EXPECT_EQ(Tree().currentItem()->text(0), "Work");
    QDragLeaveEvent leave;
    QApplication::sendEvent(Tree().viewport(), &leave);
    // That nothing happens cannot be polled for, so a fixed pause gives queued work the chance to
    // run and show itself.
    QTest::qWait(50);
    EXPECT_FALSE(home->data(0, Qt::BackgroundRole).isValid());
    EXPECT_EQ(Tree().currentItem()->text(0), "Work");
    EXPECT_EQ(Names(), std::vector<std::string>{"Open"});
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_Open"});
}

// ---- The importer

TEST_F(ImporterTest, TextDroppedOnTheTreeIsSavedInTheCategoryChosenOnceBothChecksPass) {
    StartWith({{"Home_Note", Record("Note", "old")}});
    Drag(Tree().viewport(), *Text("dropped\ntext"), CategoryPoint("Work"));
    ASSERT_TRUE(WaitUntil([&] { return Importer().isVisible(); }));
    TDefineDataForm& importer = Importer();
    // The importer is shown beside the main window here, so the test can work on it directly
    // without a ModalScript.
    EXPECT_FALSE(importer.isModal());
    // Line ends become CR LF, but unlike an imported file, dropped text gets no end after its last
    // line.
    EXPECT_EQ(importer.colormemo1().Text(), "dropped\r\ntext");
    // The category dropped on is preselected; none chosen and no description: both said.
    ASSERT_NE(importer.DMTreeView1().currentItem(), nullptr);
    EXPECT_EQ(importer.DMTreeView1().currentItem()->text(0), "Work");
    // Takes back the preselection, so that one press of the button finds both the description and
    // the category missing.
    importer.DMTreeView1().setCurrentItem(nullptr);
    messages_.ExpectShow("Must enter a description before saving.");
    messages_.ExpectShow("Must select a category before saving.");
    QTest::mouseClick(importer.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(importer.isVisible());

    // Typed key by key because the field refuses characters as they come: six keys leave the four
    // letters of "Note", without the underscore and the bar.
    QTest::keyClicks(&importer.description(), "No_te|");
    EXPECT_EQ(importer.description().text(), "Note");
    // Empty match flags mean an exact comparison among the top-level items.
    importer.DMTreeView1().setCurrentItem(importer.DMTreeView1().findItems("Home", {}).value(0));
    QTest::mouseClick(importer.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(importer.isVisible());
    // A name taken in the category chosen gets a number; the chosen category is listed.
    EXPECT_EQ(StoredText("Home_Note 1"), "dropped\r\ntext");
    EXPECT_EQ(StoredText("Home_Note"), "old");
    EXPECT_EQ(Tree().currentItem()->text(0), "Home");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Note", "Note 1"}));
}

// A save that fails (here the floater holds the database past the wait) shows its error and
// leaves the importer open with its name, text and category, whether it was shown beside the
// window or modally; OK once more stores the document.
TEST_F(ImporterTest, AFailedSaveKeepsTheImporterOpenWithEverythingInIt) {
    // Short, so that a save blocked by the lock gives up after 50 ms; it is set before the window
    // starts.
    lockWait_ = std::chrono::milliseconds(50);
    StartWith({{"Work_A", Record("A", "one")}, {"Work_B", Record("B", "two")}});
    // Presses OK twice on the same importer: first under a held lock, when the save must fail and
    // change nothing in the form, then with the lock gone, when the untouched form must save.
    auto saveTwice = [this](TDefineDataForm& importer, const QString& name) {
        importer.description().setText(name);
        const std::string text = importer.colormemo1().Text();
        {
            // Held just for this inner block; leaving it frees the database for the second press.
            fileio::DatabaseLock held(locks_, DatabaseFile());
            messages_.ExpectError("The database is in use by another program; try again.");
            ModalScript::Press(importer, "BitBtn1");
            EXPECT_TRUE(messages_.Done());
        }
        EXPECT_TRUE(importer.isVisible());
        EXPECT_EQ(importer.description().text(), name);
        EXPECT_EQ(importer.colormemo1().Text(), text);
        EXPECT_EQ(importer.ChosenCategoryPath(), "Work");
        ModalScript::Press(importer, "BitBtn1");
        EXPECT_FALSE(importer.isVisible());
    };

    Drag(Tree().viewport(), *Text("dropped"), CategoryPoint("Work"));
    ASSERT_TRUE(WaitUntil([&] { return Importer().isVisible(); }));
    saveTwice(Importer(), "Dropped");
    EXPECT_EQ(StoredText("Work_Dropped"), "dropped");

    // Starts from no selection, as each select() below adds a whole row to what is selected
    // instead of replacing it.
    List().clearSelection();
    for (const char* name : {"A", "B"}) {
        List().selectionModel()->select(Rows().index(RowShowing(name), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QAction& merge = *Find<QAction>("MergeSelected1");
    // The action follows the selection with some delay, and trigger() on a disabled action does
    // nothing.
    ASSERT_TRUE(WaitUntil([&] { return merge.isEnabled(); }));
    // For a merge the importer is modal and runs inside trigger(), so the same checks have to be
    // made from the script. Answered() afterwards proves that they ran at all.
    ModalScript script({[&](QWidget& dialog) {
        EXPECT_TRUE(dialog.isModal());
        saveTwice(static_cast<TDefineDataForm&>(dialog), "Merged");
    }});
    merge.trigger();
    EXPECT_EQ(script.Answered(), 1u);
    EXPECT_EQ(StoredText("Work_Merged"), "one\r\ntwo");
}

// The importer's close box while its OK waits for the floater's hold of the database gives the
// wait up at once: one box, and the importer stays with its text.
TEST_F(ImporterTest, ACloseOfTheImporterDuringItsSavesWaitKeepsItOpen) {
    // Far longer than the limit checked below, so the test can pass only if the close event ends
    // the wait early.
    lockWait_ = std::chrono::seconds(10);
    StartWith({});
    Drag(Tree().viewport(), *Text("kept text"), CategoryPoint("Work"));
    ASSERT_TRUE(WaitUntil([&] { return Importer().isVisible(); }));
    TDefineDataForm& importer = Importer();
    importer.description().setText("Notes");
    // Stays held to the end of the test, so the save has no chance to succeed.
    fileio::DatabaseLock held(locks_, DatabaseFile());
    // Fires while Press is still inside the save; this works because the wait for the lock keeps
    // handling events.
    QTimer::singleShot(150, &importer, [&] {
        QCloseEvent close;
        // Sent to the native window behind the form, the way a close from the window's frame
        // arrives, and not to the widget.
        QApplication::sendEvent(importer.windowHandle(), &close);
    });
    messages_.ExpectError("The database is in use by another program; try again.");
    QElapsedTimer waited;
    waited.start();
    ModalScript::Press(importer, "BitBtn1");
    // The close comes after about 150 ms and the full wait would be 10 s, so 5 s separates the two
    // even on a slow machine.
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_TRUE(messages_.Done());
    EXPECT_TRUE(importer.isVisible());
    EXPECT_EQ(importer.colormemo1().Text(), "kept text");
}

TEST_F(ImporterTest, MergedDocumentsEachBeginOnALineOfTheirOwn) {
    struct Case {
        std::vector<std::string> texts;
        std::string merged;
    };
    // One CR LF goes between neighbouring texts whatever they end with, and none after the last.
    // "one" with its own line end therefore leaves a blank line before "two", and the empty middle
    // text of the third case still gets a separator on both sides.
    const Case cases[] = {
        {{"one", "two", "three"}, "one\r\ntwo\r\nthree"},
        {{"one\r\n", "two", "three"}, "one\r\n\r\ntwo\r\nthree"},
        {{"a\r\nb", "", "c\r\n"}, "a\r\nb\r\n\r\nc\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(CombinedText(c.texts), c.merged);

    StartWith({{"Work_A", Record("A", "one\r\n")},
               {"Work_B", Record("B", "two")},
               {"Work_C", Record("C", "three")}});
    List().selectAll();
    QAction& merge = *Find<QAction>("MergeSelected1");
    ASSERT_TRUE(WaitUntil([&] { return merge.isEnabled(); }));
    // One step for each trigger() below: the first importer is cancelled, the second saved. Its
    // name "A" is already taken, so the result is stored as "A 1".
    ModalScript script({ModalScript::Click("BitBtn2"), [](QWidget& dialog) {
                            auto& importer = static_cast<TDefineDataForm&>(dialog);
                            EXPECT_EQ(importer.colormemo1().Text(), "one\r\n\r\ntwo\r\nthree");
                            importer.description().setText("A");
                            ModalScript::Press(dialog, "BitBtn1");
                        }});
    merge.trigger();
    // Cancel stores nothing.
    EXPECT_EQ(StoredKeys().size(), 3u);
    merge.trigger();
    EXPECT_EQ(script.Answered(), 2u);
    EXPECT_EQ(StoredText("Work_A 1"), "one\r\n\r\ntwo\r\nthree");
    // The merged documents stay as they were.
    EXPECT_EQ(StoredText("Work_A"), "one\r\n");
    EXPECT_EQ(StoredText("Work_B"), "two");
}

// ---- The clipboard

TEST_F(ImporterTest, ClipboardTextBecomesANewDocumentByHotKeyAndTrayItem) {
    // With this setting on, the document gets a generated name and no dialog asks for one.
    settings_ = "[HotKey]\r\nAutoGenDocName=1\r\n";
    StartWith({});
    QGuiApplication::clipboard()->setText("from the clipboard");
    // Calls the handler directly with the hot key's number; no key is pressed.
    form_->HotKeysArea().WMHotKey(2);
    // The expected name can be built exactly because the document is dated with StartTime(), and
    // the format is asked for in a fixed locale, so the machine's own does not matter.
    const std::string autoName =
        "Auto Capture - " +
        common::DateTimeTextFormat(QLocale(QLocale::English, QLocale::UnitedStates))
            .Format(common::FromQDateTime(StartTime()));
    EXPECT_EQ(StoredText("Work_" + autoName), "from the clipboard");

    // Changed in the running program: from here on the name is asked for.
    form_->Settings().AutoGenDocName = false;
    ModalScript script({[](QWidget& dialog) {
        auto& names = static_cast<TDocNameForm&>(dialog);
        EXPECT_EQ(names.Edit1->text(), "");
        names.Edit1->setText("Pasted");
        ModalScript::Press(dialog, "OkBtn");
    }});
    Find<QAction>("PasteNewDocumentPop")->trigger();
    EXPECT_EQ(StoredText("Work_Pasted"), "from the clipboard");

    // Nothing on the clipboard: nothing is asked or made.
    QGuiApplication::clipboard()->clear();
    // The script's single step is used up by now, so a name dialog would find no answer. The count
    // stays at the two documents made above.
    Find<QAction>("PasteNewDocumentPop")->trigger();
    EXPECT_EQ(StoredKeys().size(), 2u);
}

}  // namespace
