// The caret beyond the ends of lines, word selection by double click, the undo limits and the
// end-of-text mark of the editor, reached by real keys and clicks on a fixed font and size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "organizer/editor/memo_edit.h"

namespace {

class MemoCaretTest : public ::testing::Test {
  protected:
    MemoCaretTest() {
        // A fixed-pitch font: every character is one blank wide.
        memo.setFont(QFont("DejaVu Sans Mono", 10));
        memo.resize(400, 200);
        memo.show();
        QApplication::setActiveWindow(&memo);
        memo.setFocus();
    }
    qreal Blank() const { return QFontMetricsF(memo.font()).horizontalAdvance(QLatin1Char(' ')); }
    // The point of column `column` of paragraph `paragraph`, as a mouse would hit it.
    QPoint At(int paragraph, qreal column) const {
        QTextCursor start(memo.document()->findBlockByNumber(paragraph));
        const QRect line = memo.cursorRect(start);
        return QPoint(qRound(line.x() + column * Blank()), line.center().y());
    }
    void Click(QPoint at) { QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, at); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&memo, key, mods); }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }

    MemoEdit memo;
};

TEST_F(MemoCaretTest, ClickBeyondTheEndPutsTheCaretThereAndTypingFillsTheGap) {
    memo.SetText("ab\r\nsecond");
    Click(At(0, 6.2));
    EXPECT_EQ(memo.VirtualColumns(), 4);
    EXPECT_EQ(memo.CaretColumn(), 6);
    EXPECT_EQ(memo.Text(), "ab\r\nsecond");  // nothing is put in until something is typed
    // The caret is drawn where it stands, not at the line's end.
    const QImage shown = memo.viewport()->grab().toImage();
    const QPoint caret = At(0, 6) + QPoint(1, 0);
    EXPECT_EQ(shown.pixelColor(caret), memo.palette().text().color());
    EXPECT_NE(shown.pixelColor(At(0, 2) + QPoint(1, 0)), memo.palette().text().color());
    QTest::keyClicks(&memo, "xy");
    EXPECT_EQ(memo.Text(), "ab    xy\r\nsecond");
    EXPECT_EQ(memo.CaretColumn(), 8);
    // The blanks and what was typed go back in one step.
    Undo();
    EXPECT_EQ(memo.Text(), "ab\r\nsecond");
    // Left and Backspace go back over the gap without deleting; the gap shrinks with them.
    Click(At(0, 5));
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(memo.CaretColumn(), 3);
    EXPECT_EQ(memo.Text(), "ab\r\nsecond");
}

TEST_F(MemoCaretTest, UpAndDownKeepTheColumnBeyondShortLines) {
    memo.SetText("0123456789\r\nab\r\n0123456789");
    memo.SetCaretOffset(7);
    Key(Qt::Key_Down);
    EXPECT_EQ(memo.textCursor().blockNumber(), 1);
    EXPECT_EQ(memo.CaretColumn(), 7);
    Key(Qt::Key_Down);
    EXPECT_EQ(memo.CaretColumn(), 7);
    EXPECT_EQ(memo.VirtualColumns(), 0);
    Key(Qt::Key_Up);
    // Pasting there fills the gap as typing does.
    QApplication::clipboard()->setText("P");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "0123456789\r\nab     P\r\n0123456789");
}

// A column saved beyond a line's end is where the caret stands again when the document is
// opened; inside a line or beyond a wrapped line's end it is not.
TEST_F(MemoCaretTest, AColumnBeyondTheEndIsRestoredThere) {
    memo.SetText("ab\r\nsecond");
    memo.SetCaretDisplayLine(0);
    memo.SetCaretColumn(6);
    EXPECT_EQ(memo.VirtualColumns(), 4);
    EXPECT_EQ(memo.CaretColumn(), 6);
    memo.SetCaretDisplayLine(1);
    memo.SetCaretColumn(3);
    EXPECT_EQ(memo.VirtualColumns(), 0);
    EXPECT_EQ(memo.CaretColumn(), 3);
    QTest::keyClicks(&memo, "x");
    EXPECT_EQ(memo.Text(), "ab\r\nsecxond");
}

// Right and End never go beyond a line's end: Right at the end goes on to the next line.
TEST_F(MemoCaretTest, RightAndEndStayInTheText) {
    memo.SetText("ab\r\ncd");
    Click(At(0, 5));
    Key(Qt::Key_End);
    EXPECT_EQ(memo.CaretColumn(), 2);
    Key(Qt::Key_Right);
    EXPECT_EQ(memo.textCursor().blockNumber(), 1);
    EXPECT_EQ(memo.CaretColumn(), 0);
}

struct WordCase {
    const char* name;
    std::string text;
    int column;  // where the double click falls
    QString word;
};

class MemoWordTest : public MemoCaretTest, public ::testing::WithParamInterface<WordCase> {};

// A double click selects the word under it: the run between the editor's separators.
TEST_P(MemoWordTest, DoubleClickSelectsTheWholeWord) {
    memo.SetText(GetParam().text);
    QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, At(0, GetParam().column + 0.5));
    EXPECT_EQ(memo.textCursor().selectedText(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    Words, MemoWordTest,
    ::testing::Values(WordCase{"HyphenAndHashInside", "go a-b#c! now", 5, "a-b#c!"},
                      WordCase{"BetweenBrackets", "x (yy) z", 3, "yy"},
                      WordCase{"StopsAtFullStopAndApostrophe", "it's a.b", 5, "a"},
                      WordCase{"ToTheParagraphsEnd", "one two\r\nthree", 5, "two"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits count the user's steps, each what one Undo takes back; a step past either limit
// empties the history, and the text stays modified whatever the history holds.
TEST_F(MemoCaretTest, UndoLimitsCountStepsAndLeaveTheModifiedMark) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        int undoable;  // the steps left to undo
    };
    auto typed = [this](int count) {
        return [this, count] {
            for (int i = 0; i < count; ++i) {
                Key(Qt::Key_X);
                Key(Qt::Key_Home);
            }
        };
    };
    auto pasted = [this](const QString& text) {
        return [this, text] {
            QApplication::clipboard()->setText(text);
            Key(Qt::Key_V, Qt::ControlModifier);
        };
    };
    const Case cases[] = {
        {"256 typed edits", typed(256), 256},
        {"257 typed edits", typed(257), 0},
        {"258 typed edits", typed(258), 1},
        {"a paste of 500 lines", pasted(QStringLiteral("a line\n").repeated(500)), 1},
        {"a paste of 64 KB", pasted(QString(MemoEdit::kUndoBytes, u'p')), 1},
        {"a paste past 64 KB", pasted(QString(MemoEdit::kUndoBytes + 1, u'p')), 0},
    };
    for (const Case& c : cases) {
        memo.SetText("start");
        ASSERT_FALSE(memo.Modified());
        c.edit();
        const std::string edited = memo.Text();
        EXPECT_TRUE(memo.Modified()) << c.name;
        EXPECT_EQ(memo.UndoSteps(), c.undoable) << c.name;
        int undone = 0;
        while (memo.document()->isUndoAvailable()) {
            Undo();
            ++undone;
        }
        EXPECT_EQ(undone, c.undoable) << c.name;
        // Undoing is a change too: the text still differs from what is stored.
        if (c.undoable > 0) {
            EXPECT_NE(memo.Text(), edited) << c.name;
            EXPECT_TRUE(memo.Modified()) << c.name;
        }
    }
    // Undoing back to where the text was saved leaves it modified.
    memo.SetText("start");
    Key(Qt::Key_X);
    memo.SetModified(false);
    Key(Qt::Key_Y);
    Undo();
    EXPECT_TRUE(memo.Modified());
}

TEST_F(MemoCaretTest, TheEndOfTextMarkIsDrawnAfterTheLastCharacter) {
    memo.SetText("abc\r\nde");
    EXPECT_EQ(memo.EndOfTextMarkColor(), QColor(Qt::red));
    const QColor mark(0, 160, 0);
    memo.SetEndOfTextMarkColor(mark);
    const QImage shown = memo.viewport()->grab().toImage();
    auto marked = [&](int paragraph, int column) {
        const QPoint from = At(paragraph, column);
        for (int x = from.x(); x < from.x() + 2 * Blank(); ++x) {
            for (int y = from.y() - 6; y <= from.y() + 6; ++y) {
                if (shown.pixelColor(x, y) == mark) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(marked(1, 2));
    EXPECT_FALSE(marked(0, 3));
    EXPECT_EQ(MemoEdit::Inverse(QColor(0x10, 0x80, 0xF0)), QColor(0xEF, 0x7F, 0x0F));
}

}  // namespace
