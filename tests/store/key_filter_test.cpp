#include "store/key_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace store {
namespace {

enum Case { kInsensitive, kSensitive };

struct FilterCase {
    const char* filter;
    const char* key;
    Case mode;
    bool accepted;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << "filter \"" << c.filter << "\" key \"" << c.key << "\""
        << (c.mode == kSensitive ? " case-sensitive" : "");
}

class WildcardFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(WildcardFilterTest, AcceptsAsTheMarkersSay) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(WildcardFilter(c.key, c.filter, c.mode == kSensitive), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WildcardFilterTest,
    ::testing::Values(
        // The text alone: the key begins and ends with it.
        FilterCase{"ab", "ab", kInsensitive, true}, FilterCase{"ab", "abab", kInsensitive, true},
        FilterCase{"ab", "abxab", kInsensitive, true}, FilterCase{"ab", "abx", kInsensitive, false},
        FilterCase{"ab", "xab", kInsensitive, false}, FilterCase{"ab", "", kInsensitive, false},
        FilterCase{"aa", "aaa", kInsensitive, true},  // the last occurrence overlaps the first
        FilterCase{"<ab", "xab", kInsensitive, true}, FilterCase{"<ab", "abx", kInsensitive, false},
        FilterCase{"ab>", "abx", kInsensitive, true}, FilterCase{"ab>", "xab", kInsensitive, false},
        FilterCase{"<ab>", "xaby", kInsensitive, true},
        FilterCase{"<ab>", "xy", kInsensitive, false},
        // Markers alone leave nothing to find.
        FilterCase{"<", "anything", kInsensitive, true},
        FilterCase{">", "anything", kInsensitive, true}, FilterCase{"<>", "", kInsensitive, true},
        // Only ASCII letters fold, and only in a case-insensitive database.
        FilterCase{"ab", "AB", kInsensitive, true}, FilterCase{"ab", "AB", kSensitive, false},
        FilterCase{"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", kInsensitive, false},
        // A marker inside the text opens its side but stays a character of the text.
        FilterCase{"a<b", "xa<b", kInsensitive, true},
        FilterCase{"a<b", "xab", kInsensitive, false},
        FilterCase{"a>b", "a>bxx", kInsensitive, true},
        // Non-ASCII keys: whole characters, never half of one.
        FilterCase{"<\xC3\xA9>", "caf\xC3\xA9s", kInsensitive, true},
        FilterCase{"<key longer than the key>", "key", kInsensitive, false}));

class GrepFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(GrepFilterTest, MatchesThePattern) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(GrepFilter(c.key, c.filter, c.mode == kSensitive), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, GrepFilterTest,
    ::testing::Values(
        FilterCase{"ab", "xaby", kInsensitive, true}, FilterCase{"ab", "xy", kInsensitive, false},
        FilterCase{"abc", "", kInsensitive, false}, FilterCase{"^a", "ab", kInsensitive, true},
        // The verdict of the last start position that matched counts.
        FilterCase{"^a", "aa", kInsensitive, false}, FilterCase{"ab$", "xab", kInsensitive, true},
        FilterCase{"ab$", "ab", kInsensitive, true},
        // The first position that reaches "$" decides.
        FilterCase{"ab$", "abxab", kInsensitive, false},
        FilterCase{"%ab", "cab ab", kInsensitive, true},
        FilterCase{"%ab", "ab cab", kInsensitive, false},
        FilterCase{"%ab", "x-ab", kInsensitive, true}, FilterCase{"ab&", "ab", kInsensitive, true},
        FilterCase{"ab&", "ab x", kInsensitive, true},
        FilterCase{"ab&", "ab.x", kInsensitive, true},
        FilterCase{"ab&", "abx", kInsensitive, false},
        FilterCase{"ab&", "ab@", kInsensitive, false},  // "@" ends no word
        FilterCase{"%ab", "@ab", kInsensitive, true},   // but it starts one
        FilterCase{"^", "a", kInsensitive, false}, FilterCase{"%", "a", kInsensitive, false}));

INSTANTIATE_TEST_SUITE_P(
    Classes, GrepFilterTest,
    ::testing::Values(
        FilterCase{"a.c", "abc", kInsensitive, true},
        FilterCase{"a.c", "a\r\nc", kInsensitive, false},
        FilterCase{"a.c",
                   "a\xC3\xA9"
                   "c",
                   kInsensitive, true},  // one character, two bytes
        FilterCase{"a[xyz]c", "aXc", kInsensitive, true},
        FilterCase{"a[xyz]c", "aXc", kSensitive, false},
        FilterCase{"a[xyz]c", "awc", kInsensitive, false},
        FilterCase{"a[^xyz]c", "a^c", kInsensitive, false},
        FilterCase{"a[^xyz]c", "abc", kInsensitive, true},
        FilterCase{"a[^xyz]c", "ayc", kInsensitive, false},
        FilterCase{"[a-z]bc", "Abc", kInsensitive, true},
        FilterCase{"[a-z]bc", "Abc", kSensitive, false},
        FilterCase{"x[\xC3\xA0-\xC3\xBF]", "x\xC3\xA9", kInsensitive, true},
        FilterCase{"x[\xC3\xA9\xC3\xA8]", "x\xC3\xA0", kInsensitive, false},
        FilterCase{"x[\xC3\xA9\xC3\xA8]", "x\xC3\xA8", kInsensitive, true},
        FilterCase{"[a-]", "-", kInsensitive, true},    // "-" before "]" is a member
        FilterCase{"[-a]", "-", kInsensitive, true},    // and so is a leading one
        FilterCase{"[0-9a]", "5", kInsensitive, true},  // a range among members
        FilterCase{"[^0-9]", "5", kInsensitive, false},
        FilterCase{"[^0-9]", "x", kInsensitive, true},
        FilterCase{"[]x", "x", kInsensitive, false},       // an empty class matches nothing
        FilterCase{"[\\\\a-c]", "b", kInsensitive, true},  // an escape before a range
        FilterCase{"[\\\\a-c]", "\\", kInsensitive, false},
        FilterCase{"[\\\\]]", "]", kInsensitive, true}, FilterCase{"a:d", "a1", kInsensitive, true},
        FilterCase{"a:d", "ab", kInsensitive, false}, FilterCase{"a:A", "aQ", kSensitive, true},
        FilterCase{"a:a", "a1", kSensitive, false}, FilterCase{"a:n", "a1", kInsensitive, true},
        FilterCase{"a:N", "aZ", kSensitive, true}, FilterCase{"a:n", "a-", kInsensitive, false},
        FilterCase{"a: ", "a-", kInsensitive, true}, FilterCase{"a: ", "a b", kInsensitive, false},
        FilterCase{"a: ", "ab", kInsensitive, false}));

INSTANTIATE_TEST_SUITE_P(
    EscapesAndInvalidPatterns, GrepFilterTest,
    ::testing::Values(
        FilterCase{"a\\\\.c", "a.c", kInsensitive, true},
        FilterCase{"a\\\\.c", "abc", kInsensitive, false},
        FilterCase{"a\\c", "a\\c", kInsensitive, true},    // one backslash is itself
        FilterCase{"a\\\\", "a\\\\", kInsensitive, true},  // so are two at the end
        FilterCase{"\\\\^a", "^a", kInsensitive, true},
        // Invalid patterns accept every key.
        FilterCase{"ab$c", "zz", kInsensitive, true}, FilterCase{"a:q", "zz", kInsensitive, true},
        FilterCase{"a^", "zz", kInsensitive, true}, FilterCase{"a%b", "zz", kInsensitive, true},
        FilterCase{"a&b", "zz", kInsensitive, true}, FilterCase{"a[bc", "zz", kInsensitive, true},
        FilterCase{"a:", "zz", kInsensitive, true}));

TEST(KeyFilterTest, UseGrepMatchChoosesTheFilter) {
    // "a.c" is a pattern to the grep matcher and a plain text to the wildcard filter.
    EXPECT_TRUE(ChooseKeyFilter(true)("abc", "a.c", false));
    EXPECT_FALSE(ChooseKeyFilter(false)("abc", "a.c", false));
}

TEST(KeyFilterTest, LongInputsStayFast) {
    // No backtracking: the cost is key length times pattern length, whatever the input.
    const std::string key(100000, 'a');
    const std::string pattern = std::string(255, 'a') + "b";
    EXPECT_FALSE(GrepFilter(key, pattern, false));
    EXPECT_TRUE(GrepFilter(key + "b", pattern, false));
    EXPECT_FALSE(WildcardFilter(key, "<" + pattern + ">", false));
}

}  // namespace
}  // namespace store
