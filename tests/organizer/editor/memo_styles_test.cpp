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
    memo.ToggleStyle(text_engines::kBoldCode);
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

// A style left open goes on in later paragraphs, however far down, and a paragraph far down
// shows its styles and links once it is scrolled into view, also after the whole text was
// restyled; closing the style ends it.
TEST_F(MemoStylesTest, StylesCarryIntoLaterParagraphs) {
    struct Case {
        const char* name;
        std::string closeAt;  // what paragraph 150 holds
        bool restyle;
        bool italic;
    };
    const Case cases[] = {
        {"CarriedFar", "plain", false, true},
        {"ClosedOnTheWay",
         "pl\x01"
         "ain",
         false, false},
        {"CarriedAfterRestyle", "plain", true, true},
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "\x01open\r\n";
        for (int i = 1; i < 300; ++i) text += (i == 150 ? c.closeAt : "plain") + "\r\n";
        text += "far www.example.com";
        memo.SetText(text);
        if (c.restyle) memo.Highlighter().RestyleAll();
        const QTextBlock far = memo.document()->lastBlock();
        QTextCursor cursor(far);
        cursor.setPosition(far.position() + 2);
        memo.setTextCursor(cursor);
        memo.ensureCursorVisible();
        memo.viewport()->repaint();

        EXPECT_EQ(memo.StyleAtCaret().italic, c.italic);
        bool shownItalic = false;
        for (const QTextLayout::FormatRange& range : far.layout()->formats()) {
            if (range.start == 0 && range.format.fontItalic()) shownItalic = true;
        }
        EXPECT_EQ(shownItalic, c.italic);
        QSignalSpy clicked(&memo, &MemoEdit::hotSpotClicked);
        cursor.setPosition(far.position() + 8);
        const QPoint inside = memo.cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, inside);
        ASSERT_EQ(clicked.size(), 1);
        EXPECT_EQ(clicked.front()[1].toString(), "www.example.com");
    }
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
