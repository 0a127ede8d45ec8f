// Template fields in the editor as the user meets them: keys refused and allowed at each
// side of a field, Tab and Shift+Tab, Make Template Field, and new documents made from the
// templates of the category tree's pop-up menu.
#include <QAction>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "../../fileio/fault_injection_env.h"
#include "../modal_script.h"
#include "../text_commands/editor_window_fixture.h"
#include "common/document_record.h"
#include "organizer/documents/doc_name_form.h"

namespace organizer_testing {
namespace {

class TemplatesWindowTest : public EditorWindowTest {};

struct KeyCase {
    int caret;
    Qt::Key key;
    const char* expected;  // the text afterwards
    bool refused;
};

// In "Name: [Name] " the field runs from position 6 to 12.
TEST_F(TemplatesWindowTest, KeysAtEachSideOfAField) {
    StartWith({{"Work_First", Record("First", "one")}});
    const char* text = "Name: [Name] ";
    const KeyCase cases[] = {
        {7, Qt::Key_X, text, true},                     // right after "["
        {9, Qt::Key_X, text, true},                     // inside
        {9, Qt::Key_Return, text, true},                // a line end is typed too
        {9, Qt::Key_Delete, text, true},                // inside
        {12, Qt::Key_X, "Name: [Name]x ", false},       // right after "]": the value
        {12, Qt::Key_Backspace, text, true},            // would eat the "]"
        {12, Qt::Key_Delete, "Name: [Name]", false},    // the blank after it goes
        {6, Qt::Key_Delete, text, true},                // would take the "[" away
        {6, Qt::Key_Backspace, "Name:[Name] ", false},  // before the field
        {0, Qt::Key_X, "xName: [Name] ", false},        // a paragraph's start is outside
    };
    for (const KeyCase& c : cases) {
        Put(text, c.caret);
        QTest::keyClick(&Memo(), c.key);
        EXPECT_EQ(Memo().Text(), c.expected) << "key " << c.key << " at " << c.caret;
        // Any key that is let through empties the status.
        EXPECT_EQ(Status(), c.refused ? kReadOnly : "") << "key " << c.key << " at " << c.caret;
    }
}

// Every way of changing the text goes through one check: nothing is put into a field and no
// part of one is taken away, whatever key, binding, command, input method or drop makes the
// change. In "Name: [Name] rest" the field takes positions 6 to 11.
TEST_F(TemplatesWindowTest, NoKeyCommandOrDropChangesAField) {
    StartWith({{"Work_First", Record("First", "one")}});
    const char* text = "Name: [Name] rest";
    auto keys = [this](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        return [this, key, mods] { QTest::keyClick(&Memo(), key, mods); };
    };
    auto compose = [this](const char* commit, int replaceFrom, int replaceLength) {
        return [=, this] {
            QInputMethodEvent event;
            event.setCommitString(QString::fromUtf8(commit), replaceFrom, replaceLength);
            QApplication::sendEvent(&Memo(), &event);
        };
    };
    // Text of another program dropped at a character's place.
    auto drop = [this](int at) {
        return [this, at] {
            QTextCursor place(Memo().document());
            place.setPosition(at);
            const QPoint point = Memo().cursorRect(place).center() + QPoint(1, 0);
            QMimeData data;
            data.setText("dropped");
            QWidget* viewport = Memo().viewport();
            QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &dropped);
        };
    };
    struct Case {
        const char* name;
        int from;
        int to;  // -1: no selection
        std::function<void()> action;
        const char* expected;  // nullptr: refused, the text as it was
    };
    const Case cases[] = {
        {"Ctrl+Backspace after \"] \"", 13, -1, keys(Qt::Key_Backspace, Qt::ControlModifier),
         nullptr},
        {"Ctrl+Backspace after the value", 17, -1, keys(Qt::Key_Backspace, Qt::ControlModifier),
         "Name: [Name] "},
        {"a tab inside", 9, -1, keys(Qt::Key_T, Qt::ControlModifier), nullptr},
        {"a page break inside", 9, -1, keys(Qt::Key_P, Qt::ControlModifier), nullptr},
        {"bold inside", 9, -1, keys(Qt::Key_B, Qt::ControlModifier), nullptr},
        {"underline over part of it", 8, 10, keys(Qt::Key_U, Qt::ControlModifier), nullptr},
        {"bold after it", 12, -1, keys(Qt::Key_B, Qt::ControlModifier),
         "Name: [Name]\x02\x02 rest"},
        {"Shift+Enter inside", 9, -1, keys(Qt::Key_Return, Qt::ShiftModifier), nullptr},
        {"typing over its end", 10, 14, keys(Qt::Key_X), nullptr},
        {"Delete of part of it", 4, 9, keys(Qt::Key_Delete), nullptr},
        {"Delete of all of it", 6, 12, keys(Qt::Key_Delete), "Name:  rest"},
        {"an input method replacing its \"] \"", 13, -1, compose("x", -2, 2), nullptr},
        {"an input method replacing text after it", 17, -1, compose("x", -4, 4), "Name: [Name] x"},
        {"a drop inside", 9, -1, drop(9), nullptr},
        {"a drop after it", 15, -1, drop(15), "Name: [Name] redroppedst"},
    };
    for (const Case& c : cases) {
        Put(text, c.from, c.to);
        Find<QLabel>("StatusPanel1")->clear();
        c.action();
        EXPECT_EQ(Memo().Text(), c.expected != nullptr ? c.expected : text) << c.name;
        if (c.expected == nullptr) {
            EXPECT_EQ(Status(), kReadOnly) << c.name;
            // Nothing of it is left to undo or redo.
            EXPECT_FALSE(Memo().document()->isUndoAvailable()) << c.name;
            EXPECT_FALSE(Memo().document()->isRedoAvailable()) << c.name;
            EXPECT_FALSE(Memo().Modified()) << c.name;
        }
    }
}

// Undo and redo bring back text the user had, inside fields too: Insert Date may put the date
// into a field, and its Undo gives the field its own text back.
TEST_F(TemplatesWindowTest, UndoGivesAFieldItsOwnTextBack) {
    StartWith({{"Work_First", Record("First", "one")}});
    Put("Dear [Name], Name", 7);
    form_->ClipboardArea().InsertDateClick(text_engines::DateTimeInsert::kDate);
    ASSERT_EQ(Memo().Text(), "Dear [N3/5/2024ame], Name");
    QTest::keyClick(&Memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Memo().Text(), "Dear [Name], Name");
    form_->ClipboardArea().RedoClick();
    EXPECT_EQ(Memo().Text(), "Dear [N3/5/2024ame], Name");
}

// The refusal's status text belongs to the document it was given in: opening another one,
// from the list or the tree, clears it.
TEST_F(TemplatesWindowTest, TheRefusalIsForgottenWhenAnotherDocumentOpens) {
    StartWith({{"Work_First", Record("First", "Name: [Name]")},
               {"Work_Second", Record("Second", "two")},
               {"Templates_Letter", Record("Letter", "[x]")}});
    auto refuse = [this] {
        Memo().setFocus();
        QTextCursor cursor(Memo().document());
        cursor.setPosition(8);
        Memo().setTextCursor(cursor);
        QTest::keyClick(&Memo(), Qt::Key_X);
        ASSERT_EQ(Status(), kReadOnly);
    };
    auto openRow = [this](const char* name) {
        const int row = RowShowing(name);
        ASSERT_GE(row, 0);
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCenter(row));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    refuse();
    openRow("Second");
    EXPECT_EQ(Memo().Text(), "two");
    EXPECT_EQ(Status(), "");
    openRow("First");
    refuse();
    // Another category: its first document opens.
    const auto templates = Tree().findItems("Templates", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(templates.size(), 1);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                      Tree().visualItemRect(templates.front()).center());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(Memo().Text(), "[x]");
    EXPECT_EQ(Status(), "");
}

// Text an input method composes is typed text too.
TEST_F(TemplatesWindowTest, ComposedTextIsTypedText) {
    StartWith({{"Work_First", Record("First", "one")}});
    auto compose = [this](const char* text) {
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(&Memo(), &event);
    };
    Put("Name: [Name] ", 8);
    compose("é");
    EXPECT_EQ(Memo().Text(), "Name: [Name] ");
    EXPECT_EQ(Status(), kReadOnly);
    Put("Name: [Name] ", 12);
    compose("é");
    EXPECT_EQ(Memo().Text(), "Name: [Name]é ");
    EXPECT_EQ(Status(), "");
}

TEST_F(TemplatesWindowTest, TabAndShiftTabWalkFromFieldToField) {
    StartWith({{"Work_First", Record("First", "one")}});
    // Two fields, and one left open at the end of the second paragraph.
    Put("[a] [b]\r\nx [open\r\nend", 0);
    const std::pair<Qt::KeyboardModifiers, int> steps[] = {
        {Qt::NoModifier, 3},      // after [a]
        {Qt::NoModifier, 7},      // after [b]
        {Qt::NoModifier, 15},     // the end of the open field's paragraph
        {Qt::NoModifier, 3},      // round again
        {Qt::ShiftModifier, 15},  // backwards round to the last field
        {Qt::ShiftModifier, 7},  {Qt::ShiftModifier, 3},
    };
    for (const auto& [mods, expected] : steps) {
        QTest::keyClick(&Memo(), mods == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, mods);
        EXPECT_EQ(Caret(), expected);
        EXPECT_FALSE(Memo().textCursor().hasSelection());
    }
    EXPECT_EQ(Memo().Text(), "[a] [b]\r\nx [open\r\nend");

    // With a selection, or without fields, Tab is the editor's own.
    Put("[a] b", 4, 5);
    QTest::keyClick(&Memo(), Qt::Key_Tab);
    EXPECT_EQ(Memo().Text(), "[a] \t");
    Put("no fields", 2);
    QTest::keyClick(&Memo(), Qt::Key_Tab);
    EXPECT_EQ(Memo().Text(), "no\t fields");
}

TEST_F(TemplatesWindowTest, MakeTemplateFieldEnclosesTheSelection) {
    StartWith({{"Work_First", Record("First", "one")}});
    QAction* make = Find<QAction>("MakeTemplateField1");
    Put("Dear Name,", 5, 9);
    form_->CheckEnabled();
    ASSERT_TRUE(make->isEnabled());
    make->trigger();
    EXPECT_EQ(Memo().Text(), "Dear [Name],");
    // Ctrl+T with text selected since the commands were last checked.
    Put("to Town", 3);
    form_->CheckEnabled();
    ASSERT_FALSE(make->isEnabled());
    Put("to Town", 3, 7);
    QTest::keyClick(&Memo(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Memo().Text(), "to [Town]");
    // Inside a field too; with nothing selected it makes an empty field.
    Put("[ab]", 2);
    form_->TemplatesArea().MakeTemplateFieldClick();
    EXPECT_EQ(Memo().Text(), "[a[]b]");
}

class TemplateMenuTest : public EditorWindowTest {
  protected:
    ~TemplateMenuTest() override {
        // Closed and gone before the file system it may go through.
        if (form_ != nullptr && form_->isVisible()) form_->close();
        form_.reset();
    }
    // Opens the tree's pop-up over a category, as a right-click does.
    QMenu& PopUpOver(const char* category) {
        QTreeWidget& tree = Tree();
        tree.expandAll();
        const auto found = tree.findItems(category, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1);
        QCursor::setPos(tree.viewport()->mapToGlobal(tree.visualItemRect(found.front()).center()));
        form_->CategoriesArea().CategoryPopupPopup();
        return *Find<QMenu>("UseNewTemplatePop");
    }
    static std::vector<std::string> Captions(const QMenu& menu) {
        std::vector<std::string> captions;
        for (QAction* item : menu.actions()) captions.push_back(item->text().toStdString());
        return captions;
    }
    static QAction* Item(const QMenu& menu, const char* caption) {
        for (QAction* item : menu.actions()) {
            if (item->text() == caption) return item;
        }
        ADD_FAILURE() << "no template item " << caption;
        return nullptr;
    }
    // The rename question that follows every new document: OK with another name, or Cancel.
    static ModalScript::Step Rename(const char* name) {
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
    std::string StoredText(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key)).text;
    }
    // Counts the opens of the database's lock file, for the tests that set fileEnv_ to it.
    fileio::FaultInjectionEnv env_;
};

TEST_F(TemplateMenuTest, WithoutTemplatesTheMenuIsEmpty) {
    StartWith({{"Work_First", Record("First", "one")}, {"Workshop_Templates", Record("x")}});
    EXPECT_TRUE(Captions(PopUpOver("Work")).empty());
}

TEST_F(TemplateMenuTest, ATemplateBecomesANewDocumentOfTheCategoryUnderTheMouse) {
    StartWith({{"Work_First", Record("First", "one")},
               {"Work_Letter", Record("Letter", "old letter")},
               {"Work_Letter 1", Record("Letter 1", "older letter")},
               {"Templates_Letter", Record("Letter", "Dear [Name],\r\nyours")},
               {"templates_Sub_Memo", Record("Memo", "sub [memo]")}});
    ASSERT_EQ(Memo().Text(), "one");
    QTest::keyClicks(&Memo(), "typed ");
    clock_.Advance(std::chrono::minutes(5));

    QMenu& menu = PopUpOver("Work");
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Letter", "Memo"}));
    {
        ModalScript script({Rename(nullptr)});
        Item(menu, "Letter")->trigger();
    }
    // The edit of the open document was saved before the editor took the template.
    EXPECT_EQ(StoredText("Work_First"), "typed one");
    // The name made free among Letter and Letter 1; the template's fields come along.
    EXPECT_EQ(StoredText("Work_Letter 2"), "Dear [Name],\r\nyours");
    EXPECT_EQ(StoredText("Work_Letter"), "old letter");
    EXPECT_EQ(Memo().Text(), "Dear [Name],\r\nyours");
    EXPECT_FALSE(Memo().Modified());
    EXPECT_EQ(ListState().CurrentName(), "Letter 2");

    // A template of a subcategory is that very template, and the rename is taken.
    {
        ModalScript script({Rename("Minutes")});
        Item(PopUpOver("Work"), "Memo")->trigger();
    }
    EXPECT_EQ(StoredText("Work_Minutes"), "sub [memo]");
    EXPECT_EQ(StoredValue("Work_Memo"), "");
    EXPECT_EQ(Memo().Text(), "sub [memo]");
}

TEST_F(TemplateMenuTest, TheFreeNameIsFoundAndTheDocumentStoredUnderOneHoldOfTheLock) {
    // Between finding a free name and storing under it, another program holding the lock
    // could store a document of that name, which the new one would then replace.
    fileEnv_ = &env_;
    StartWith({{"Work_First", Record("First", "one")},
               {"Work_Letter", Record("Letter", "old letter")},
               {"Templates_Letter", Record("Letter", "Dear [Name]")}});
    const std::string lockFile = DatabaseFile() + ".lock";
    QMenu& menu = PopUpOver("Work");
    const int holdsBefore = env_.OpensOf(lockFile);
    {
        ModalScript script({Rename(nullptr)});
        Item(menu, "Letter")->trigger();
    }
    EXPECT_EQ(StoredText("Work_Letter 1"), "Dear [Name]");
    EXPECT_EQ(StoredText("Work_Letter"), "old letter");
    // One hold to read the template, one to find the name and store the new document.
    EXPECT_EQ(env_.OpensOf(lockFile), holdsBefore + 2);
}

TEST_F(TemplateMenuTest, ATemplateGoesIntoTheCategoryRightClicked) {
    StartWith(
        {{"Work_First", Record("First", "one")}, {"Templates_Sub_Plan", Record("Plan", "[step]")}});
    QMenu& menu = PopUpOver("Sub");
    ModalScript script({Rename(nullptr)});
    Item(menu, "Plan")->trigger();
    EXPECT_EQ(StoredText("Templates_Sub_Plan 1"), "[step]");
}

}  // namespace
}  // namespace organizer_testing
