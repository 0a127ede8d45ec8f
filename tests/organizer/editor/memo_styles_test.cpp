// The inline styles and hot spots of the editor, on a fixed font and size.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_highlighter.h"

namespace {

class MemoStylesTest : public ::testing::Test {
  protected:
    MemoStylesTest() {
        memo.setFont(QFont("DejaVu Sans", 10));
        memo.resize(300, 200);
        memo.show();
    }
    // The caret's x at the stored offset.
    int CaretX(const std::string& text, int offset) {
        memo.SetText(text);
        memo.Highlighter().rehighlight();
        memo.SetCaretOffset(offset);
        return memo.cursorRect().x();
    }
    int LastDisplayLine(const std::string& text) {
        memo.SetText(text);
        memo.Highlighter().rehighlight();
        memo.SetCaretDisplayLine(1 << 20);
        return memo.CaretDisplayLine();
    }

    MemoEdit memo;
};

// The codes take no room: the caret stands where it would without them, in plain and styled
// runs alike, and a long paragraph wraps onto as many lines.
TEST_F(MemoStylesTest, CodesTakeNoRoom) {
    const int plain = CaretX("abcx", 3);
    EXPECT_EQ(CaretX("a\x15"
                     "b\x01\x03\x04"
                     "cx",
                     7),
              plain);
    EXPECT_EQ(CaretX("\x02\x02"
                     "abcx",
                     5),
              plain);
    std::string words, coded;
    for (int i = 0; i < 60; ++i) {
        words += "word ";
        coded += "\x15wo\x15rd ";
    }
    EXPECT_EQ(LastDisplayLine(coded), LastDisplayLine(words));
}

TEST_F(MemoStylesTest, StyledTypingPutsCodesAroundTheRun) {
    memo.SetText("");
    memo.ToggleStyle(editing::kBoldCode);
    QTest::keyClicks(&memo, "x");
    EXPECT_EQ(memo.Text(), "\x02x\x02");
    EXPECT_EQ(memo.CaretOffset(), 2);
    EXPECT_TRUE(memo.StyleAtCaret().bold);

    memo.SetText("abc");
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(3);
    cursor.setPosition(0, QTextCursor::KeepAnchor);  // selected right to left
    memo.setTextCursor(cursor);
    QTest::keyClick(&memo, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(),
              "\x15"
              "abc\x15");
    EXPECT_EQ(memo.textCursor().anchor(), 5);
    EXPECT_EQ(memo.textCursor().position(), 0);
}

// A style left open goes on in the next paragraph and reaches the caret there.
TEST_F(MemoStylesTest, StylesCarryIntoLaterParagraphs) {
    memo.SetText("\x01open\r\nstill\x01 off");
    memo.SetCaretOffset(8);
    EXPECT_TRUE(memo.StyleAtCaret().italic);
    memo.SetCaretOffset(15);
    EXPECT_FALSE(memo.StyleAtCaret().italic);
    const QTextBlock second = memo.document()->findBlockByNumber(1);
    EXPECT_TRUE(second.layout()->formats().front().format.fontItalic());
}

// Pasting by the editor's own keys and by the middle button passes the owner's check.
TEST_F(MemoStylesTest, OwnClipboardKeysPassTheEditCheck) {
    std::vector<MemoEdit::EditKind> asked;
    memo.SetEditCheck([&](MemoEdit::EditKind kind) {
        asked.push_back(kind);
        return false;
    });
    memo.SetText("abc");
    memo.selectAll();
    QTest::keyClick(&memo, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(memo.viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(memo.Text(), "abc");
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[0], MemoEdit::EditKind::Cut);
    EXPECT_EQ(asked[1], MemoEdit::EditKind::Paste);
    EXPECT_EQ(asked[2], MemoEdit::EditKind::Paste);
}

TEST_F(MemoStylesTest, InsertKeySwitchesOverwrite) {
    QSignalSpy changed(&memo, &MemoEdit::overwriteChanged);
    QTest::keyClick(&memo, Qt::Key_Insert);
    EXPECT_TRUE(memo.Overwrite());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.front().front().toBool());
}

// A click on a link reports its context and text; a drag over it does not.
TEST_F(MemoStylesTest, ClickOnAHotSpotReportsIt) {
    memo.SetText("see www.example.com now");
    memo.Highlighter().rehighlight();
    QSignalSpy clicked(&memo, &MemoEdit::hotSpotClicked);
    QTextCursor at(memo.document());
    at.setPosition(8);
    const QPoint inside = memo.cursorRect(at).center() + QPoint(2, 0);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, inside);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.front()[0].toInt(), 1001);
    EXPECT_EQ(clicked.front()[1].toString(), "www.example.com");
    at.setPosition(1);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, memo.cursorRect(at).center());
    EXPECT_EQ(clicked.size(), 1);
}

}  // namespace
