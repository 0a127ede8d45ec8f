// The editor widget as the main window's areas see it: through TextEditor alone.
#include "organizer/editor/text_editor.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include "organizer/editor/memo_edit.h"

namespace {

// Selections in either direction, across a paragraph end, which counts one position; the
// caret stays after text put in place of the selection, a U+2029 in it ending a paragraph.
TEST(TextEditorTest, SelectionsAndTheirReplacementCountAParagraphEndOnce) {
    struct Case {
        const char* name;
        int anchor;
        int caret;
        QString selected;
        QString replacement;
        std::string text;  // afterwards, as stored
        int caretAfter;
    };
    const Case cases[] = {
        {"Forward", 1, 4, QStringLiteral("b\u2029c"), QStringLiteral("[b\u2029c]"),
         "a[b\r\nc]d\r\nef", 6},
        {"Backward", 4, 1, QStringLiteral("b\u2029c"), QStringLiteral("X"), "aXd\r\nef", 2},
        {"WholeLastParagraph", 8, 6, QStringLiteral("ef"), QString(), "ab\r\ncd\r\n", 6},
        {"CaretOnly", 2, 2, QString(), QStringLiteral("[]"), "ab[]\r\ncd\r\nef", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoEdit memo;
        TextEditor& editor = memo;
        editor.SetText("ab\r\ncd\r\nef");
        editor.Select(c.anchor, c.caret);
        EXPECT_EQ(editor.AnchorPosition(), c.anchor);
        EXPECT_EQ(editor.CaretPosition(), c.caret);
        EXPECT_EQ(editor.HasSelection(), c.anchor != c.caret);
        EXPECT_EQ(editor.SelectedText(), c.selected);
        editor.ReplaceSelection(c.replacement);
        EXPECT_EQ(editor.Text(), c.text);
        EXPECT_EQ(editor.CaretPosition(), c.caretAfter);
        EXPECT_FALSE(editor.HasSelection());
        EXPECT_TRUE(editor.Modified());
    }
}

// Taking the selection out is a checked edit: a refused one changes nothing, not even the
// undo history; unchecked edits, nested, let it through until the outer one ends.
TEST(TextEditorTest, DeleteSelectionPassesTheChangeCheckUnlessUnchecked) {
    MemoEdit memo;
    int asked = 0;
    memo.SetChangeCheck([&](const TextEditor::TextChange& change) {
        ++asked;
        EXPECT_EQ(change.removed, QStringLiteral("cd"));
        return false;
    });
    TextEditor& editor = memo;
    editor.SetText("ab cd ef");
    editor.Select(3, 5);

    EXPECT_FALSE(editor.DeleteSelection());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor.Text(), "ab cd ef");
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(memo.document()->isUndoAvailable());

    {
        TextEditor::UncheckedEdits outer(editor);
        { TextEditor::UncheckedEdits inner(editor); }
        EXPECT_TRUE(editor.DeleteSelection());
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor.Text(), "ab  ef");
    EXPECT_TRUE(editor.Modified());

    // Checked again once the outer one has ended.
    editor.Select(0, 2);
    asked = 0;
    memo.SetChangeCheck([&](const TextEditor::TextChange&) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(editor.DeleteSelection());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor.Text(), "ab  ef");
}

// Every font and colour comes back as it was set, each in its own place.
TEST(TextEditorTest, LookComesBackAsSet) {
    MemoEdit memo;
    TextEditor& editor = memo;
    EditorLook look;
    look.font = QFont(QStringLiteral("DejaVu Sans"), 13);
    look.altFont = QFont(QStringLiteral("DejaVu Serif"), 7);
    look.fontColor = QColor(1, 2, 3);
    look.windowColor = QColor(250, 251, 252);
    look.highlightText = QColor(10, 20, 30);
    look.highlightBack = QColor(200, 100, 50);
    editor.SetLook(look);

    const EditorLook back = editor.Look();
    EXPECT_EQ(back.font.family(), look.font.family());
    EXPECT_EQ(back.font.pointSize(), 13);
    EXPECT_EQ(back.altFont.family(), look.altFont.family());
    EXPECT_EQ(back.altFont.pointSize(), 7);
    EXPECT_EQ(back.fontColor, look.fontColor);
    EXPECT_EQ(back.windowColor, look.windowColor);
    EXPECT_EQ(back.highlightText, look.highlightText);
    EXPECT_EQ(back.highlightBack, look.highlightBack);
}

}  // namespace
