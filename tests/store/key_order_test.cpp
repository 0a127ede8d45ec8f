#include "store/key_order.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a << " vs " << c.b;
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
        return "case" + std::to_string(info.index);
    });

TEST(Utf8Cut, NeverSplitsACharacter) {
    const std::string s = "ab\xC3\xA9\xE2\x82\xAC";  // a b é €
    EXPECT_EQ(CutUtf8(s, 10), s);
    EXPECT_EQ(CutUtf8(s, 7), s);
    EXPECT_EQ(CutUtf8(s, 6), "ab\xC3\xA9");
    EXPECT_EQ(CutUtf8(s, 5), "ab\xC3\xA9");
    EXPECT_EQ(CutUtf8(s, 3), "ab");
    EXPECT_EQ(CutUtf8(s, 0), "");
}

}  // namespace
}  // namespace store
