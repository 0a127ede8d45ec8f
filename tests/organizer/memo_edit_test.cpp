/*
 * Exercises the editor widget through its public calls: text in and out, the modified flag, caret
 * placement and bookmarks. The text cases run as one parameterized test over a table, while the
 * rest are separate tests. Each test builds its own editor, so no state passes between them.
 */
#include "organizer/memo_edit.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores.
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

// Literals are split after \x02 and \x04 because a hex escape takes every hex digit that follows:
// "\x02bold" would read the b as part of the code.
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
                                           TextCase{"LoneLineEnds", "a\nb\rc", "a\r\nb\r\nc"},
                                           TextCase{"NoBreakSpaceAndUtf8", "caf\xC3\xA9\xC2\xA0x",
                                                    "caf\xC3\xA9\xC2\xA0x"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoEditTest, EditingMarksModifiedAndClearingDoesNot) {
    MemoEdit memo;
    memo.SetText("text");
    // Resets the flag so that the insertion alone can account for the true below.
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
    memo.SetText("first\r\nsecond line\r\nthird");
    memo.SetCaretDisplayLine(1);
    memo.SetCaretColumn(3);
    EXPECT_EQ(memo.CaretDisplayLine(), 1);
    EXPECT_EQ(memo.CaretColumn(), 3);
    memo.SetCaretDisplayLine(99);
    memo.SetCaretColumn(99);
    EXPECT_EQ(memo.CaretDisplayLine(), 2);
    EXPECT_EQ(memo.CaretColumn(), 5);
}

TEST(MemoEditTest, ALineHoldsOneBookmark) {
    MemoEdit memo;
    memo.ToggleBookmark(3, 0);
    memo.ToggleBookmark(12, 5);
    memo.ToggleBookmark(3, 7);  // takes bookmark 0 off line 3
    EXPECT_FALSE(memo.Bookmarks()[0]);
    EXPECT_EQ(memo.Bookmarks()[7], 3);
    EXPECT_EQ(memo.Bookmarks()[5], 12);
    // Repeating the same line and bookmark number takes the mark off.
    memo.ToggleBookmark(12, 5);
    EXPECT_FALSE(memo.Bookmarks()[5]);
}

}  // namespace
