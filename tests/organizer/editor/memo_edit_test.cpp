#include "organizer/editor/memo_edit.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "organizer/editor/memo_gutter.h"
#include "organizer/editor/memo_highlighter.h"

namespace {

struct TextCase {
    const char* name;
    std::string given;
    std::string kept;
};

class MemoEditTextTest : public ::testing::TestWithParam<TextCase> {};

// The editor gives back the stored form of what it was given: CR LF paragraph ends, the
// inline style codes and other characters untouched.
TEST_P(MemoEditTextTest, TextComesBackInItsStoredForm) {
    MemoEdit memo;
    memo.SetText(GetParam().given);
    EXPECT_EQ(memo.Text(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, MemoEditTextTest,
                         ::testing::Values(TextCase{"Empty", "", ""},
                                           TextCase{"Paragraphs", "one\r\ntwo\r\n",
                                                    "one\r\ntwo\r\n"},
                                           TextCase{"StyleCodes",
                                                    "\x02"
                                                    "bold\x02 \x01it\x01 \x15u\x15 \x03h\x03 \x04"
                                                    "alt\x04",
                                                    "\x02"
                                                    "bold\x02 \x01it\x01 \x15u\x15 \x03h\x03 \x04"
                                                    "alt\x04"},
                                           TextCase{"LoneLineEnds", "a\nb\rc", "a\nb\rc"},
                                           TextCase{"LfAlone", "a\nb\n", "a\nb\n"},
                                           TextCase{"NoBreakSpaceAndUtf8", "caf\xC3\xA9\xC2\xA0x",
                                                    "caf\xC3\xA9\xC2\xA0x"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each paragraph keeps its own end through edits of other paragraphs; a paragraph made by
// the user ends as the one it was split from.
TEST(MemoEditTest, ParagraphEndsSurviveEditsElsewhere) {
    struct Case {
        const char* given;
        int at;  // where "x" is typed, or Enter pressed when the text is "\n"
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"one\r\ntwo\nthree\rfour", 0, "x", "xone\r\ntwo\nthree\rfour"},
        {"one\r\ntwo\nthree\rfour", 16, "x", "one\r\ntwo\nthree\rfoxur"},
        {"a\nb\nc\r\n", 0, "x", "xa\nb\nc\r\n"},
        {"a\nb\nc", 1, "\n", "a\n\nb\nc"},
        {"a\r\nb\rc", 3, "\n", "a\r\nb\r\rc"},
    };
    for (const Case& c : cases) {
        MemoEdit memo;
        memo.SetText(c.given);
        QTextCursor cursor(memo.document());
        cursor.setPosition(c.at);
        memo.setTextCursor(cursor);
        if (std::string(c.typed) == "\n") {
            QTest::keyClick(&memo, Qt::Key_Return);
        } else {
            QTest::keyClicks(&memo, c.typed);
        }
        EXPECT_EQ(memo.Text(), c.kept) << c.given;
    }
}

// Joining two paragraphs drops the end between them; the end after the second is the one
// that remains, and every other end stays. Undo brings the text back as it was.
TEST(MemoEditTest, AJoinKeepsTheEndThatRemains) {
    struct Case {
        int at;
        Qt::Key key;
        const char* kept;
    };
    const std::string given = "a\r\nb\nc\rd";
    const Case cases[] = {
        {1, Qt::Key_Delete, "ab\nc\rd"},      {3, Qt::Key_Delete, "a\r\nbc\rd"},
        {5, Qt::Key_Delete, "a\r\nb\ncd"},    {2, Qt::Key_Backspace, "ab\nc\rd"},
        {4, Qt::Key_Backspace, "a\r\nbc\rd"}, {6, Qt::Key_Backspace, "a\r\nb\ncd"},
    };
    for (const Case& c : cases) {
        MemoEdit memo;
        memo.SetText(given);
        QTextCursor cursor(memo.document());
        cursor.setPosition(c.at);
        memo.setTextCursor(cursor);
        QTest::keyClick(&memo, c.key);
        EXPECT_EQ(memo.Text(), c.kept) << c.at << " " << c.key;
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo.Text(), given) << c.at << " " << c.key;
    }
}

// The characters a text document takes as paragraph or frame marks stay characters of their
// paragraph: each comes back as it went in, through edits around it and its undo.
TEST(MemoEditTest, ParagraphAndFrameMarksStayCharacters) {
    const std::string given =
        "a\xE2\x80\xA9"
        "b\nc\xEF\xB7\x90\rd\xEF\xB7\x91\r\ne\xEF\xB7\x92";
    MemoEdit memo;
    memo.SetText(given);
    EXPECT_EQ(memo.Text(), given);
    EXPECT_EQ(memo.document()->blockCount(), 4);
    QTextCursor cursor(memo.document());
    memo.setTextCursor(cursor);
    QTest::keyClicks(&memo, "x");
    cursor.movePosition(QTextCursor::End);
    memo.setTextCursor(cursor);
    QTest::keyClicks(&memo, "y");
    EXPECT_EQ(memo.Text(), "x" + given + "y");
    // Deleted and brought back by undo, a mark is itself again.
    cursor.setPosition(2);
    memo.setTextCursor(cursor);
    QTest::keyClick(&memo, Qt::Key_Delete);
    EXPECT_EQ(memo.Text(), "xa" + given.substr(4) + "y");
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "x" + given + "y");
}

TEST(MemoEditTest, EditingMarksModifiedAndClearingDoesNot) {
    MemoEdit memo;
    memo.SetText("text");
    memo.SetModified(false);
    memo.insertPlainText("more ");
    EXPECT_TRUE(memo.Modified());
    memo.Clear();
    EXPECT_FALSE(memo.Modified());
    EXPECT_EQ(memo.Text(), "");
}

TEST(MemoEditTest, CaretLineAndColumnGoWhereTheyAreSet) {
    MemoEdit memo;
    memo.resize(400, 300);
    memo.show();
    memo.SetText("first\r\nsecond line\r\nthird");
    memo.SetCaretDisplayLine(1);
    memo.SetCaretColumn(3);
    EXPECT_EQ(memo.CaretDisplayLine(), 1);
    EXPECT_EQ(memo.CaretColumn(), 3);
    memo.SetCaretDisplayLine(99);
    memo.SetCaretColumn(99);
    EXPECT_EQ(memo.CaretDisplayLine(), 2);
    // Beyond the line's end the caret stands in the blank space there, short of the width the
    // text wraps at.
    EXPECT_EQ(memo.textCursor().positionInBlock(), 5);
    EXPECT_GT(memo.CaretColumn(), 5);
    EXPECT_LT(memo.CaretColumn(), 99);
    EXPECT_EQ(memo.Text(), "first\r\nsecond line\r\nthird");
}

TEST(MemoEditTest, ALineHoldsOneBookmark) {
    MemoEdit memo;
    memo.ToggleBookmark(3, 0);
    memo.ToggleBookmark(12, 5);
    memo.ToggleBookmark(3, 7);  // line 3 carries bookmark 0: nothing happens
    EXPECT_EQ(memo.Bookmarks()[0], 3);
    EXPECT_FALSE(memo.Bookmarks()[7]);
    memo.ToggleBookmark(20, 0);  // bookmark 0 moves
    EXPECT_EQ(memo.Bookmarks()[0], 20);
    memo.ToggleBookmark(12, 5);  // and where it is, it goes
    EXPECT_FALSE(memo.Bookmarks()[5]);
}

// Offsets count every character of the stored text: style codes, and CR LF at each
// paragraph end.
TEST(MemoEditTest, OffsetsCountStyleCodesAndTwoForAParagraphEnd) {
    MemoEdit memo;
    memo.SetText(
        "ab\r\nc\x02"
        "d\x02\r\ncaf\xC3\xA9!");
    memo.SetCaretDisplayLine(1);
    EXPECT_EQ(memo.CaretOffset(), 4);
    memo.SetCaretOffset(7);  // before the second style code
    EXPECT_EQ(memo.CaretColumn(), 3);
    memo.SetCaretOffset(14);  // after the accented letter, one character however stored
    EXPECT_EQ(memo.CaretDisplayLine(), 2);
    EXPECT_EQ(memo.CaretColumn(), 4);
    EXPECT_EQ(memo.CaretOffset(), 14);
    memo.SetCaretOffset(999);
    EXPECT_EQ(memo.CaretOffset(), 15);
}

class MemoEditLayoutTest : public ::testing::Test {
  protected:
    MemoEditLayoutTest() {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += "paragraph " + std::to_string(i);
            for (int word = 0; word < 12; ++word) text += " words";
            text += "\r\n";
        }
        memo.SetText(text);
    }
    // Sets nothing; only makes the editor's own positions count again, as a key press does.
    void Touch() { QTest::keyClick(&memo, Qt::Key_Shift); }

    MemoEdit memo;
};

// Paragraphs that were never shown still count with all their display lines.
TEST_F(MemoEditLayoutTest, DisplayLinesCountWrappedLinesOfTheWholeText) {
    memo.resize(200, 150);
    memo.show();
    memo.SetCaretDisplayLine(100000);
    const int last = memo.CaretDisplayLine();
    EXPECT_GT(last, 400);
    memo.SetCaretDisplayLine(last - 1);
    EXPECT_EQ(memo.CaretDisplayLine(), last - 1);
    memo.SetTopDisplayLine(last - 20);
    EXPECT_EQ(memo.TopDisplayLine(), last - 20);
}

// Positions restored before the editor has its final width land where they were saved once
// it has it, and are reported unchanged until then.
TEST_F(MemoEditLayoutTest, RestoredPositionsFollowTheFinalSize) {
    memo.resize(120, 150);
    memo.show();
    memo.RestorePositions({.caretLine = 40, .caretColumn = 3, .topLine = 35});
    EXPECT_EQ(memo.CaretDisplayLine(), 40);
    memo.resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(memo.PositionsPending());
    Touch();
    EXPECT_FALSE(memo.PositionsPending());
    EXPECT_EQ(memo.CaretDisplayLine(), 40);
    EXPECT_EQ(memo.CaretColumn(), 3);
    EXPECT_EQ(memo.TopDisplayLine(), 35);
}

// Paragraphs of every length, bold ones (wider than plain) among them, some with a tab or
// letters outside Latin-1, so that at each width some fit on a line just so and some wrap.
std::string MixedText() {
    std::string text;
    for (int i = 0; i < 160; ++i) {
        const std::string run(static_cast<std::size_t>(i % 80), 'W');
        std::string paragraph = std::to_string(i) + (i % 2 ? " \x02" + run + "\x02" : " " + run);
        if (i % 11 == 3) paragraph += "\ttab";
        if (i % 13 == 5) paragraph += " \xD0\xB6\xD0\xB6";
        text += paragraph + "\r\n";
    }
    return text;
}

// The display line of a position when every paragraph is highlighted and laid out.
int FullyLaidOutLine(const std::string& text, QSize size, int position) {
    MemoEdit memo;
    memo.setFont(QFont("DejaVu Sans", 10));
    memo.resize(size);
    memo.show();
    memo.SetText(text);
    memo.Highlighter().rehighlight();
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next()) {
        memo.document()->documentLayout()->blockBoundingRect(b);
    }
    const QTextBlock block = memo.document()->findBlock(position);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return block.firstLineNumber() + line.lineNumber();
}

// Display lines agree with a full layout of the styled text wherever the caret is, at each
// width the editor is given and after typing before the caret makes a paragraph wrap.
TEST(MemoEditTest, DisplayLinesAgreeWithAFullLayout) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* gutter = new MemoGutter;
    auto* memo = new MemoEdit;
    memo->setFont(QFont("DejaVu Sans", 10));
    layout->addWidget(gutter);
    layout->addWidget(memo);
    gutter->SetMemo(memo);
    window.show();
    std::string text = MixedText();
    memo->SetText(text);
    // Each position is asked for in a text just opened, when no paragraph before it has been
    // laid out, and in the text as it is after the typing.
    auto expectAgreement = [&](QSize size, bool reopen) {
        for (int n = 0; n < memo->document()->blockCount(); n += 9) {
            if (reopen) memo->SetText(text);
            const QTextBlock block = memo->document()->findBlockByNumber(n);
            const int position = block.position() + (n % 2 == 0 ? 0 : block.length() - 1);
            QTextCursor cursor(block);
            cursor.setPosition(position);
            memo->setTextCursor(cursor);
            memo->centerCursor();
            const int expected = FullyLaidOutLine(text, size, position);
            // The gutter numbers the lines it shows, the caret's among them, before anything
            // else has counted them.
            std::vector<int> numbers;
            for (const MemoGutter::Row& row : gutter->VisibleRows()) numbers.push_back(row.number);
            ASSERT_FALSE(numbers.empty());
            EXPECT_EQ(numbers.back() - numbers.front() + 1, static_cast<int>(numbers.size()));
            EXPECT_LE(numbers.front(), expected + 1);
            EXPECT_GE(numbers.back(), expected + 1);
            ASSERT_EQ(memo->CaretDisplayLine(), expected)
                << "paragraph " << n << " at " << size.width();
        }
    };
    for (int width : {180, 420, 900}) {
        window.resize(width, 200);
        expectAgreement(memo->size(), true);
    }
    QTextCursor cursor(memo->document()->findBlockByNumber(4));
    memo->setTextCursor(cursor);
    QTest::keyClicks(memo, QString(" typed").repeated(30));
    text = memo->Text();
    expectAgreement(memo->size(), false);
}

// The paragraphs that have been laid out, and those that have their styles and hot spots.
std::pair<int, int> Touched(const MemoEdit& memo) {
    int laidOut = 0;
    int highlighted = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        if (block.layout() != nullptr && block.layout()->lineCount() > 0) ++laidOut;
        if (MemoHighlighter::Highlighted(block)) ++highlighted;
    }
    return {laidOut, highlighted};
}

// Opening a long text, going to a stored line, painting and typing lay out and highlight the
// paragraphs shown and the changed one, with the line numbers shown or hidden, whatever the
// length of the text; and the numbers shown are those of the lines shown.
TEST(MemoEditTest, WorkFollowsWhatIsShown) {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "Line " + std::to_string(i) + ": \x02Jo\x02 [Order] www.example.com/" +
                std::to_string(i) + "\r\n";
    }
    for (bool numbers : {true, false}) {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* gutter = new MemoGutter;
        auto* memo = new MemoEdit;
        layout->addWidget(gutter);
        layout->addWidget(memo);
        gutter->SetMemo(memo);
        gutter->setVisible(numbers);
        window.resize(600, 300);
        window.show();
        memo->SetText(text);
        memo->RestorePositions({.caretLine = 15000, .caretColumn = 2, .topLine = 14990});
        QCoreApplication::processEvents();
        QTest::keyClicks(memo, "typed");
        QCoreApplication::processEvents();
        // A page at the start, where the text opened, one round the caret and one at the end,
        // which the scroll range is worked out by: some 20 lines each.
        const auto [laidOut, highlighted] = Touched(*memo);
        EXPECT_LE(laidOut, 200) << numbers;
        EXPECT_LE(highlighted, 200) << numbers;
        EXPECT_EQ(memo->document()->findBlockByNumber(15000).text().left(10), "Litypedne ");
        if (numbers) {
            std::vector<int> shown;
            for (const MemoGutter::Row& row : gutter->VisibleRows()) shown.push_back(row.number);
            ASSERT_FALSE(shown.empty());
            EXPECT_LE(shown.front(), 14991);
            EXPECT_GE(shown.back(), 15001);
        }
    }
}

// A text whose paragraphs may all wrap, opened at a line far down with the numbers shown: the
// display lines before it are counted once, the numbering of the gutter never leading back
// into the counting, and the numbers shown agree with the caret's line.
TEST(MemoEditTest, NumbersOfALongWrappedTextAreCountedOnce) {
    std::string text;
    for (int i = 0; i < 8000; ++i) {
        text += "Paragraph " + std::to_string(i) + " \x02bold\x02 www.example.com/" +
                std::to_string(i) + " and more words to wrap\r\n";
    }
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* gutter = new MemoGutter;
    auto* memo = new MemoEdit;
    layout->addWidget(gutter);
    layout->addWidget(memo);
    gutter->SetMemo(memo);
    window.resize(260, 300);
    window.show();
    memo->SetText(text);
    memo->RestorePositions({.caretLine = 12000, .caretColumn = 0, .topLine = 11995});
    QCoreApplication::processEvents();
    const int caretLine = memo->CaretDisplayLine();
    EXPECT_EQ(caretLine, 12000);
    std::vector<int> shown;
    for (const MemoGutter::Row& row : gutter->VisibleRows()) shown.push_back(row.number);
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.front(), caretLine + 1);
    EXPECT_GE(shown.back(), caretLine + 1);
}

// A long paragraph holding the caret keeps its shaped text; the editor lets go of it however
// the paragraph goes away: taken out through a selection, joined to the one before, typed
// over, undone, or the whole text replaced.
TEST(MemoEditTest, ALongParagraphLeftOrTakenAwayWhileHoldingTheCaret) {
    const std::string longLine(40000, 'x');
    const std::string text = "first\r\n" + longLine + "\r\nlast";
    struct Case {
        const char* name;
        std::function<void(MemoEdit&)> act;
        std::string after;
    };
    auto selectLong = [](MemoEdit& memo) {
        const QTextBlock block = memo.document()->findBlockByNumber(1);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
    };
    const Case cases[] = {
        {"DeletedThroughASelection",
         [&](MemoEdit& memo) {
             selectLong(memo);
             QTest::keyClick(&memo, Qt::Key_Delete);
         },
         "first\r\n\r\nlast"},
        {"JoinedToTheOneBefore",
         [](MemoEdit& memo) {
             QTextCursor cursor(memo.document()->findBlockByNumber(1));
             memo.setTextCursor(cursor);
             QTest::keyClick(&memo, Qt::Key_Backspace);
         },
         "first" + longLine + "\r\nlast"},
        {"TypedOverAndUndone",
         [&](MemoEdit& memo) {
             selectLong(memo);
             QTest::keyClicks(&memo, "new");
             QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
         },
         text},
        {"TextReplaced", [](MemoEdit& memo) { memo.SetText("other\r\ntext"); }, "other\r\ntext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoEdit memo;
        memo.resize(400, 200);
        memo.show();
        memo.SetText(text);
        QTextCursor inLong(memo.document()->findBlockByNumber(1));
        memo.setTextCursor(inLong);
        QCoreApplication::processEvents();
        c.act(memo);
        // The caret moves on through what is left, to the end and back.
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(memo.Text(), c.after);
    }
}

TEST(MemoEditTest, BookmarkKeysToggleAndGoToBookmarks) {
    MemoEdit memo;
    memo.resize(300, 200);
    memo.SetText("one\r\ntwo\r\nthree");
    memo.SetModified(false);
    memo.SetCaretDisplayLine(1);
    QTest::keyClick(&memo, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo.Bookmarks()[3], 1);
    EXPECT_TRUE(memo.Modified());
    QTest::keyClick(&memo, Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(memo.Bookmarks()[5]);  // the line carries bookmark 3 already
    memo.SetCaretDisplayLine(2);
    QTest::keyClick(&memo, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(memo.CaretDisplayLine(), 1);
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\nthree");
}

}  // namespace

// Paragraphs are styled only when shown, and bold text may wrap where the plain text did not:
// the caret that a key sends into a part of the text never shown stays in view once that part
// is styled.
TEST(MemoEditTest, TheCaretStaysInViewWhereStylingWrapsMoreLines) {
    MemoEdit memo;
    const QFont font("DejaVu Sans", 10);
    memo.setFont(font);
    memo.resize(320, 200);
    memo.show();
    const int width = memo.viewport()->width() - 12;
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF plainMetrics(font);
    const QFontMetricsF boldMetrics(bold);
    QString words;
    while (plainMetrics.horizontalAdvance(words + QStringLiteral(" lilt")) < width * 0.95)
        words += QStringLiteral(" lilt");
    ASSERT_GT(boldMetrics.horizontalAdvance(words), width);
    std::string text;
    for (int i = 0; i < 300; ++i) text += "\x02" + words.toStdString() + "\x02\r\n";
    memo.SetText(text);
    memo.setFocus();
    for (const auto& [key, mods] :
         {std::pair{Qt::Key_End, Qt::ControlModifier}, std::pair{Qt::Key_Home, Qt::ControlModifier},
          std::pair{Qt::Key_PageDown, Qt::NoModifier},
          std::pair{Qt::Key_PageDown, Qt::NoModifier}}) {
        QTest::keyClick(&memo, key, mods);
        QCoreApplication::processEvents();
        const QRect caret = memo.cursorRect();
        EXPECT_GE(caret.top(), 0) << key;
        EXPECT_LE(caret.bottom(), memo.viewport()->height()) << key;
    }
}
