/*
 * Pins down FindText through a table of single searches and through loops that feed each result
 * back in as the next start. The loops go by way of SelectFound, whose caret must let the search
 * move on in either direction, or they would not end. The remaining tests cover the check for a
 * usable search text, the test of a given range, and the message texts.
 */
#include "text_engines/text_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "text_engines/search_messages.h"
#include "text_engines/text_replace.h"

namespace text_engines {
namespace {

// One search and its result; an `expected` of nullopt means that nothing may be found.
struct FindCase {
    const char* name;
    const char16_t* text;
    const char16_t* what;
    int caret;
    SearchOptions options;
    std::optional<TextRange> expected;
};

// The flags stand in the order down, match case, whole words.
constexpr SearchOptions kDown{true, false, false};
constexpr SearchOptions kUp{false, false, false};
constexpr SearchOptions kDownCase{true, true, false};
constexpr SearchOptions kDownWord{true, false, true};
constexpr SearchOptions kUpWord{false, false, true};

// Down takes an occurrence that starts at the caret, up only one that starts before it: in "cat
// cat cat" with the caret at 8, up passes over the one at 8 and gives 4. Ranges count the style
// codes lying inside an occurrence but not those around it, so "bold" with two codes within has
// length 6, while a fully styled "bold" keeps length 4 and starts after its code.
const FindCase kFindCases[] = {
    {"down finds first at or after caret", u"cat cat cat", u"cat", 1, kDown, TextRange{4, 3}},
    {"down finds occurrence at caret", u"cat cat", u"cat", 4, kDown, TextRange{4, 3}},
    {"up finds last starting before caret", u"cat cat cat", u"cat", 8, kUp, TextRange{4, 3}},
    {"up from end of match finds it again", u"cat cat", u"cat", 7, kUp, TextRange{4, 3}},
    {"up finds nothing at start", u"cat", u"cat", 0, kUp, std::nullopt},
    {"case ignored by default", u"a CaT", u"cat", 0, kDown, TextRange{2, 3}},
    {"match case refuses other case", u"a CaT cat", u"cat", 0, kDownCase, TextRange{6, 3}},
    {"case folding beyond ASCII", u"Straße ÄPFEL", u"äpfel", 0, kDown, TextRange{7, 5}},
    {"no match across a paragraph end", u"ab\r\ncd", u"bc", 0, kDown, std::nullopt},
    {"no match holding the paragraph end", u"ab\r\ncd", u"b\r\nc", 0, kDown, std::nullopt},
    {"found in a later paragraph", u"ab\r\ncd", u"cd", 0, kDown, TextRange{4, 2}},
    {"whole word needs separators", u"concat cat", u"cat", 0, kDownWord, TextRange{7, 3}},
    {"whole word bounded by punctuation", u"(cat),x", u"cat", 0, kDownWord, TextRange{1, 3}},
    {"whole word refuses prefix of word", u"cats", u"cat", 0, kDownWord, std::nullopt},
    {"whole word at paragraph start and end", u"x\r\ncat\r\ny", u"cat", 0, kDownWord,
     TextRange{3, 3}},
    {"hyphen is no separator", u"cat-fish", u"cat", 0, kDownWord, std::nullopt},
    {"whole word up", u"cat concat cat", u"cat", 14, kUpWord, TextRange{11, 3}},
    {"style codes inside an occurrence", u"a b\u0002o\u0002ld c", u"bold", 0, kDown,
     TextRange{2, 6}},
    {"styled word is a whole word", u"a \u0002bold\u0002 c", u"bold", 0, kDownWord,
     TextRange{3, 4}},
    {"occurrence never starts on a code", u"\u0015ab\u0015", u"ab", 0, kDown, TextRange{1, 2}},
    {"code in the search text ignored", u"abc", u"a\u0002bc", 0, kDown, TextRange{0, 3}},
    {"empty search text never searches", u"abc", u"", 0, kDown, std::nullopt},
    {"search text of codes only is empty", u"a\u0002b", u"\u0002", 0, kDown, std::nullopt},
    {"caret beyond the end", u"abc", u"c", 99, kUp, TextRange{2, 1}},
};

class FindTextTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, FindsTheExpectedOccurrence) {
    const FindCase& c = GetParam();
    EXPECT_EQ(FindText(QString::fromUtf16(c.text), QString::fromUtf16(c.what), c.caret, c.options),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTextTest, testing::ValuesIn(kFindCases), [](const auto& info) {
    // GoogleTest accepts no blanks or punctuation in a case's name, so they become '_'. Names in
    // the table must still differ after that. The cast is needed because isalnum is undefined for
    // negative char values.
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
});

// Find Next goes on from the caret, which the found occurrence's selection leaves at its end.
TEST(FindTextTest, RepeatedSearchDownVisitsEachOccurrenceThenStops) {
    const QString text = QStringLiteral("one cat, two cat\r\nthree cat");
    std::vector<int> starts;
    int caret = 0;
    // The caret goes 0, 7, 16, 27: each search starts just behind the last occurrence, and from
    // the text's end nothing more is found.
    while (auto found = FindText(text, u"cat", caret, kDown)) {
        starts.push_back(found->start);
        caret = SelectFound(*found, true).caret;
    }
    EXPECT_EQ(starts, (std::vector<int>{4, 13, 24}));
}

TEST(FindTextTest, RepeatedSearchUpVisitsEachOccurrenceThenStops) {
    const QString text = QStringLiteral("cat cat cat");
    std::vector<int> starts;
    int caret = static_cast<int>(text.size());
    // Here the caret must land on the occurrence's start. Left at its end, the same occurrence
    // would still start before the caret and be found again for ever.
    while (auto found = FindText(text, u"cat", caret, kUp)) {
        starts.push_back(found->start);
        caret = SelectFound(*found, false).caret;
    }
    EXPECT_EQ(starts, (std::vector<int>{8, 4, 0}));
}

TEST(FindTextTest, EmptySearchTextCannotBeSearched) {
    EXPECT_FALSE(CanSearch(u""));
    // Codes are ignored in a search text, so one made of nothing else counts as empty.
    EXPECT_FALSE(CanSearch(u"\u0002\u0003"));
    EXPECT_TRUE(CanSearch(u"x"));
}

TEST(FindTextTest, IsOccurrenceOnlyForTheExactRange) {
    const QString text = QStringLiteral("a cat cats");
    // In "a cat cats" the range {2, 4} takes in the blank, {6, 3} is only the front of "cats", and
    // {9, 5} runs past the text's 10 characters, which must give false rather than read beyond the
    // end.
    EXPECT_TRUE(IsOccurrence(text, u"CAT", {2, 3}, kDown));
    EXPECT_FALSE(IsOccurrence(text, u"cat", {2, 4}, kDown));
    EXPECT_FALSE(IsOccurrence(text, u"cat", {6, 3}, kDownWord));
    EXPECT_FALSE(IsOccurrence(text, u"CAT", {2, 3}, kDownCase));
    EXPECT_FALSE(IsOccurrence(text, u"cat", {9, 5}, kDown));
}

TEST(SearchMessagesTest, TextsAsTheUserSeesThem) {
    EXPECT_EQ(SearchNotFoundMessage(), QStringLiteral("Search string not found"));
    EXPECT_EQ(ReplaceNotFoundMessage(u"abc"), QStringLiteral("\"abc\" Not Found."));
}

}  // namespace
}  // namespace text_engines
