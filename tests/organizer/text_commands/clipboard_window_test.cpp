// Cut, copy, paste, delete and select all, with the template checks, as the menus, buttons and
// keys reach them; inserting the date or time; undo and redo.
#include <QAction>
#include <QToolButton>

#include "editor_window_fixture.h"

namespace organizer_testing {
namespace {

class ClipboardWindowTest : public EditorWindowTest {};

using CC = ClipboardController;
using DT = text_engines::DateTimeInsert;

struct ClipCase {
    const char* name;
    int from;
    int to;  // -1: no selection
    CC::Command command;
    const char* text;       // the editor's text afterwards
    const char* clipboard;  // the clipboard afterwards
    const char* status;     // nullptr: left as it was
};

// In "ab [f] cd" the field [f] stands at 3..5; the clipboard holds "keep" before each case.
TEST_F(ClipboardWindowTest, EachCommandWithTheTemplateChecks) {
    StartWith({{"Work_First", Record("First", "one")}});
    const char* text = "ab [f] cd";
    const ClipCase cases[] = {
        {"cut", 7, 9, &CC::Cut, "ab [f] ", "cd", ""},
        {"cut from inside a field", 4, 6, &CC::Cut, text, "keep", kReadOnly},
        {"cut from right after the field", 6, 9, &CC::Cut, text, "keep", kReadOnly},
        {"copy inside a field", 4, 5, &CC::Copy, text, "f", nullptr},
        {"copy of nothing", 1, -1, &CC::Copy, text, "keep", nullptr},
        {"paste", 2, -1, &CC::Paste, "abkeep [f] cd", "keep", ""},
        {"paste over a selection", 0, 2, &CC::Paste, "keep [f] cd", "keep", ""},
        {"paste inside a field", 4, -1, &CC::Paste, text, "keep", kReadOnly},
        {"paste right after the field", 6, -1, &CC::Paste, text, "keep", kReadOnly},
        {"delete", 0, 3, &CC::Delete, "[f] cd", "keep", ""},
        {"delete from inside a field", 5, 9, &CC::Delete, text, "keep", kReadOnly},
        {"select all", 4, -1, &CC::SelectAll, text, "keep", nullptr},
    };
    for (const ClipCase& c : cases) {
        Put(text, c.from, c.to);
        SetClipboard("keep");
        const std::string before = Status();
        (form_->ClipboardArea().*c.command)();
        EXPECT_EQ(Memo().Text(), c.text) << c.name;
        EXPECT_EQ(Clipboard(), c.clipboard) << c.name;
        EXPECT_EQ(Status(), c.status != nullptr ? c.status : before) << c.name;
    }
    Put(text, 4);
    form_->ClipboardArea().SelectAll();
    EXPECT_EQ(Memo().textCursor().selectedText().toStdString(), text);
}

// The editor's own clipboard keys run the same commands, with the same checks.
TEST_F(ClipboardWindowTest, TheEditorsKeysAreCheckedToo) {
    StartWith({{"Work_First", Record("First", "one")}});
    const char* text = "ab [f] cd";
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int from;
        int to;
        const char* expected;
    };
    const KeyCase cases[] = {
        {Qt::Key_X, Qt::ControlModifier, 4, 5, text},
        {Qt::Key_Delete, Qt::ShiftModifier, 4, 5, text},  // cut
        {Qt::Key_V, Qt::ControlModifier, 6, -1, text},
        {Qt::Key_Insert, Qt::ShiftModifier, 4, -1, text},  // paste
        {Qt::Key_Delete, Qt::ControlModifier, 4, 6, text},
        {Qt::Key_X, Qt::ControlModifier, 7, 9, "ab [f] "},
        {Qt::Key_V, Qt::ControlModifier, 9, -1, "ab [f] cdkeep"},
    };
    for (const KeyCase& c : cases) {
        Put(text, c.from, c.to);
        SetClipboard("keep");
        QTest::keyClick(&Memo(), c.key, c.mods);
        EXPECT_EQ(Memo().Text(), c.expected) << c.key << " from " << c.from;
        if (std::string(c.expected) == text) {
            EXPECT_EQ(Status(), kReadOnly);
        }
    }
}

TEST_F(ClipboardWindowTest, WithTheFocusElsewhereTheyDoNothing) {
    StartWith({{"Work_First", Record("First", "one")}, {"Work_Second", Record("Second", "two")}});
    Put("some text", 2, 6);
    SetClipboard("keep");
    List().setFocus();
    ASSERT_TRUE(List().hasFocus());
    for (CC::Command command : {&CC::Cut, &CC::Copy, &CC::Paste, &CC::Delete, &CC::SelectAll})
        (form_->ClipboardArea().*command)();
    for (Qt::Key key : {Qt::Key_C, Qt::Key_V, Qt::Key_X}) {
        QTest::keyClick(&List(), key, Qt::ControlModifier);
        QTest::keyClick(&Tree(), key, Qt::ControlModifier);
    }
    // The tool buttons run the same handler.
    for (const char* button : {"CutBtn", "CopyBtn", "PasteBtn"}) Find<QToolButton>(button)->click();
    EXPECT_EQ(Memo().Text(), "some text");
    EXPECT_EQ(Memo().textCursor().selectedText().toStdString(), "me t");
    EXPECT_EQ(Clipboard(), "keep");
    EXPECT_EQ(ListState().SelectedCount(), 1);
}

TEST_F(ClipboardWindowTest, InsertDateAndTimeAtTheCaretAlsoInAField) {
    StartWith({{"Work_First", Record("First", "one")}});
    struct DateCase {
        DT kind;
        const char* expected;
    };
    // The clock stands at 5 March 2024, 14:30:15; the caret is inside the field [f].
    const DateCase cases[] = {
        {DT::kDate, "a [3/5/2024f]"},
        {DT::kTime, "a [2:30:15 PMf]"},
        {DT::kDateAndTime, "a [3/5/2024 2:30:15 PMf]"},
    };
    for (const DateCase& c : cases) {
        Put("a [f]", 3);
        form_->ClipboardArea().InsertDateClick(c.kind);
        EXPECT_EQ(Memo().Text(), c.expected) << c.expected;
    }
    // A selection is replaced.
    Put("a [f]", 0, 1);
    form_->ClipboardArea().InsertDateClick(DT::kDate);
    EXPECT_EQ(Memo().Text(), "3/5/2024 [f]");
}

TEST_F(ClipboardWindowTest, UndoAndRedoWhateverHasTheFocus) {
    StartWith({{"Work_First", Record("First", "one")}, {"Work_Second", Record("Second", "two")}});
    QTest::keyClicks(&Memo(), "ab");
    ASSERT_EQ(Memo().Text(), "abone");
    List().setFocus();
    Find<QToolButton>("UndoBtn")->click();
    EXPECT_EQ(Memo().Text(), "one");
    form_->ClipboardArea().RedoClick();
    EXPECT_EQ(Memo().Text(), "abone");
    form_->ClipboardArea().UndoClick();
    EXPECT_EQ(Memo().Text(), "one");
    // The document of the row the list still shows stays open.
    EXPECT_EQ(ListState().SelectedCount(), 1);
}

}  // namespace
}  // namespace organizer_testing
