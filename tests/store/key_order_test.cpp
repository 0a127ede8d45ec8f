/*
 * Checks how keys are ordered and how UTF-8 text is cut to a byte limit. A table fixes the sign of
 * CompareKeys for chosen pairs. A second test takes KeyCollation, whose ByteOrder may settle a
 * pair from the bytes or decline with nullopt, and holds each answer it gives against
 * CompareByCollator over many locales. A few fixed pairs then pin down when ByteOrder must answer
 * and when it must decline.
 */
#include "store/key_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/utf8.h"

namespace store {
namespace {

struct OrderCase {
    const char* a;
    const char* b;
    bool caseSensitive;
    int expected;  // sign of CompareKeys(a, b)
};

class KeyOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(KeyOrderTest, ComparesLikeTheLocale) {
    const OrderCase& c = GetParam();
    const int r = CompareKeys(c.a, c.b, c.caseSensitive);
    // Only the sign is compared, since the table promises nothing about the size of the result;
    // the expression turns 7 into 1 and -7 into -1.
    EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a << " vs " << c.b;
    // Swapping the keys must flip the sign, and equal keys must give 0 both ways; a sort or search
    // that relies on the order goes wrong otherwise.
    const int back = CompareKeys(c.b, c.a, c.caseSensitive);
    EXPECT_EQ((back > 0) - (back < 0), -c.expected) << "not antisymmetric";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyOrderTest,
    ::testing::Values(OrderCase{"Cat_a", "CAT_A", false, 0},    // same text apart from case
                      OrderCase{"Cat_a", "CAT_A", true, -1},    // lower case first in en_US
                      OrderCase{"x2", "x\xC2\xB2", false, -1},  // never one key
                      OrderCase{"x2", "x\xC2\xB2", true, -1},
                      OrderCase{"apple", "Banana", false, -1},  // not byte order
                      OrderCase{"apple", "Banana", true, -1},
                      OrderCase{"resume", "r\xC3\xA9sum\xC3\xA9", false, -1},  // accents count
                      OrderCase{"\xC3\xA9t\xC3\xA9", "ETE", false, 1},
                      OrderCase{"", "a", false, -1}, OrderCase{"abc", "abc", true, 0}),
    [](const ::testing::TestParamInfo<OrderCase>& info) {
        // The index names the case because test names must be unique and may hold only letters,
        // digits and underscores, which keys with accents or an empty key would break.
        return "case" + std::to_string(info.index);
    });

// Wherever the bytes alone decide an order, it is the collator's, in both comparisons: also in
// collations with contractions of ASCII letters (Danish "aa", Czech "ch", Hungarian "dzs",
// Welsh "ll"), one that reads digits as numbers, one that passes over punctuation and one
// that puts capitals first.
TEST(KeyCollationTest, ByteOrderIsTheCollatorsOrder) {
    // The keys are chosen to collide with the special rules: letter groups such as "dz" and "dzs",
    // numbers of different length, punctuation against blanks, control characters, accented
    // letters beside their plain forms, and a byte that is not valid UTF-8. A new collation with
    // another special rule needs keys here that touch it.
    const std::vector<std::string> keys = {"",
                                           " ",
                                           "_",
                                           "-",
                                           ".",
                                           "~",
                                           "!",
                                           "|",
                                           "1",
                                           "2",
                                           "9",
                                           "10",
                                           "a",
                                           "A",
                                           "aa",
                                           "Aa",
                                           "AA",
                                           "ab",
                                           "b",
                                           "B",
                                           "c",
                                           "cs",
                                           "ch",
                                           "Ch",
                                           "cz",
                                           "d",
                                           "dz",
                                           "dzs",
                                           "h",
                                           "l",
                                           "ll",
                                           "lj",
                                           "lz",
                                           "m",
                                           "z",
                                           "Z",
                                           "zz",
                                           "a1",
                                           "a10",
                                           "a2",
                                           "a 1",
                                           "a_1",
                                           "a_b",
                                           "a-b",
                                           "a.b",
                                           "a b",
                                           "ab_",
                                           "a\tb",
                                           "a\x01b",
                                           "Work_Notes",
                                           "Work Notes",
                                           "WorkNotes",
                                           "Old_Work_Notes",
                                           "Category 001_Document 00001",
                                           "Category 001_Document 00002",
                                           "Category 010_x",
                                           "Category 9_x",
                                           "category 9_X",
                                           "caf\xC3\xA9",
                                           "cafe",
                                           "CAFE",
                                           "\xC3\xA5",
                                           "\xC3\xA4",
                                           "ae",
                                           "x\xC2\xB2",
                                           "x2",
                                           "\xE2\x82\xAC",
                                           "\xFE"};
    // The traditional Spanish order treats "ch" and "ll" as letters of their own, and the German
    // phonebook order files "\xC3\xA4" with "ae", so both can contradict a plain comparison of
    // bytes.
    for (const char* locale :
         {"", "en_US", "da", "cs", "hu", "cy", "es@collation=traditional", "de@collation=phonebook",
          "en@colNumeric=yes", "en@colAlternate=shifted", "en@colCaseFirst=upper"}) {
        const KeyCollation order(locale);
        // Both loops run over the full list, so each pair is met in both directions and each key
        // also meets itself.
        for (const std::string& a : keys) {
            for (const std::string& b : keys) {
                const std::optional<int> bytes = order.ByteOrder(a, b);
                // Declining is allowed for any pair, so this loop alone would pass if ByteOrder
                // never answered; the fixed pairs after it rule that out.
                if (!bytes) continue;
                // ByteOrder is not told about case, so its one answer has to hold for both
                // settings. For "a" and "A" no single answer could, if one setting calls them
                // equal and the other does not.
                for (bool caseSensitive : {false, true}) {
                    const int r = order.CompareByCollator(a, b, caseSensitive);
                    // The byte result is compared as it is, without reducing it to a sign, so it
                    // must be exactly -1, 0 or 1.
                    EXPECT_EQ(*bytes, (r > 0) - (r < 0))
                        << locale << ": \"" << a << "\" vs \"" << b << "\"";
                }
            }
        }
    }
    // The shortcut is taken where it may be, and never for keys apart only in case.
    const KeyCollation root("");
    // The keys first differ in the tens digit, 0 against 1, which is enough for -1.
    EXPECT_EQ(root.ByteOrder("Category 001_Document 00002", "Category 001_Document 00010"), -1);
    EXPECT_EQ(root.ByteOrder("Work_Notes", "work_notes"), std::nullopt);
    // Danish sorts "aa" as a letter after z, while the bytes would put it before "b".
    EXPECT_EQ(KeyCollation("da").ByteOrder("aa", "b"), std::nullopt);
    // With numeric ordering 9 comes before 10, but the byte of "9" is greater than that of "1".
    EXPECT_EQ(KeyCollation("en@colNumeric=yes").ByteOrder("9", "10"), std::nullopt);
}

TEST(Utf8Cut, NeverSplitsACharacter) {
    // The characters take 1, 1, 2 and 3 bytes, 7 in total, so whole characters end at 1, 2, 4 and
    // 7.
    const std::string s = "ab\xC3\xA9\xE2\x82\xAC";  // a b é €
    EXPECT_EQ(CutUtf8(s, 10), s);
    EXPECT_EQ(CutUtf8(s, 7), s);
    // Limits of 6 and 5 both fall inside the last character, so the cut moves back to byte 4; a
    // limit of 3 falls inside the accented letter and moves back to 2.
    EXPECT_EQ(CutUtf8(s, 6), "ab\xC3\xA9");
    EXPECT_EQ(CutUtf8(s, 5), "ab\xC3\xA9");
    EXPECT_EQ(CutUtf8(s, 3), "ab");
    EXPECT_EQ(CutUtf8(s, 0), "");
}

}  // namespace
}  // namespace store
