/*
 * Exercises the string list and the index list: where keys land, which duplicates are refused, and
 * what becomes of order and data when the comparison or the sorting changes. SortedList sets up
 * comparison and sorting before it adds keys, and Keys reads the result back by position. The
 * orders expected of the default comparison are locale orders, so they depend on the locale the
 * tests run under.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/index_list.h"
#include "store/qdb_errors.h"
#include "store/qdb_string_list.h"

namespace store {
namespace {

std::vector<std::string> Keys(const TQDBStringList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.KeyCount(); ++i) out.push_back(list.KeyText(i));
    return out;
}

// Comparison and sorting are set before the first key goes in, so AddKey places and checks each
// key by them. The keys given must differ under the chosen comparison, or AddKey throws out of
// this helper.
std::unique_ptr<TQDBStringList> SortedList(bool caseSensitive,
                                           const std::vector<std::string>& keys) {
    auto list = std::make_unique<TQDBStringList>();
    list->SetCaseSensitive(caseSensitive);
    list->SetSorted(true);
    for (const auto& k : keys) list->AddKey(k, nullptr);
    return list;
}

struct FindCase {
    std::vector<std::string> keys;
    const char* searched;
    bool found;
    // Index of the key if found, otherwise the index where it would be inserted, from 0 up to the
    // key count.
    int32_t position;
};

class FindKeyTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindKeyTest, GivesTheKeyOrItsInsertionPoint) {
    const FindCase& c = GetParam();
    auto list = SortedList(false, c.keys);
    // -1 is no valid result, so a FindKey that leaves position unset fails even for the empty
    // list, where 0 is expected.
    int32_t position = -1;
    EXPECT_EQ(list->FindKey(c.searched, position), c.found);
    EXPECT_EQ(position, c.position);
}

// Already in the list's case-insensitive order, so an index here is also the position in the
// sorted list.
const std::vector<std::string> kFruit = {"apple", "Banana", "cherry", "date", "Elder"};

// "blueberry" comes after Banana at 1 and before cherry at 2, so its insertion point is 2. In byte
// order Banana and Elder would both stand before apple.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindKeyTest,
    ::testing::Values(FindCase{{}, "x", false, 0},               // empty list
                      FindCase{kFruit, "apple", true, 0},        // first
                      FindCase{kFruit, "ELDER", true, 4},        // last, other case
                      FindCase{kFruit, "banana", true, 1},       // locale order, not bytes
                      FindCase{kFruit, "aardvark", false, 0},    // before all
                      FindCase{kFruit, "blueberry", false, 2},   // between
                      FindCase{kFruit, "zucchini", false, 5}));  // after all: Count

TEST(QDBStringList, SortedListRefusesAKeyEqualUnderItsComparison) {
    auto insensitive = SortedList(false, {"abc"});
    try {
        insensitive->AddKey("ABC", nullptr);
        FAIL() << "duplicate accepted";
    } catch (const EQDBListError& e) {
        EXPECT_STREQ(e.what(), "Duplicate keys are not allowed");
    }
    // The refused key must leave the list as it was, with the first spelling kept.
    EXPECT_EQ(Keys(*insensitive), std::vector<std::string>{"abc"});

    auto sensitive = SortedList(true, {"abc"});
    EXPECT_EQ(sensitive->AddKey("ABC", nullptr), 1);  // upper case after lower in en_US
    EXPECT_EQ(Keys(*sensitive), (std::vector<std::string>{"abc", "ABC"}));
}

TEST(QDBStringList, UnsortedListAppendsWithoutChecking) {
    TQDBStringList list;
    EXPECT_EQ(list.AddKey("b", nullptr), 0);
    EXPECT_EQ(list.AddKey("a", nullptr), 1);
    EXPECT_EQ(list.AddKey("A", nullptr), 2);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"b", "a", "A"}));
}

TEST(QDBStringList, ReverseAndMarkSortedTurnsDescendingIntoAscending) {
    TQDBStringList list;
    // Added in descending order while the list is unsorted, so a plain reversal is enough to sort
    // them.
    for (const char* k : {"e", "d", "c", "b", "a"}) list.AddKey(k, nullptr);
    list.ReverseAndMarkSorted();
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    list.ReverseAndMarkSorted();  // already sorted: nothing changes
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// Keys that differ only in case are separate items with their own data: switching the
// comparison either way must keep all of them, in an order FindKey can search.
TEST(QDBStringList, SwitchingCaseSensitivityKeepsEveryEntry) {
    // Sorting with case lets abc, Abc and ABC in as three keys; a list that ignores case would
    // refuse the second.
    auto list = SortedList(true, {"abc", "Abc", "ABC", "b", "B", "a", "c"});
    const std::vector<std::string> before = Keys(*list);
    list->SetCaseSensitive(false);
    EXPECT_EQ(list->KeyCount(), 7);
    std::vector<std::string> after = Keys(*list);
    // Neighbours may now compare equal, as abc and ABC do, so the check is for "not greater" and
    // not for "less".
    for (int32_t i = 1; i < list->KeyCount(); ++i)
        EXPECT_LE(list->Compare(after[i - 1], after[i]), 0) << "not sorted at " << i;
    for (const char* k : {"a", "b", "c", "ABC"}) {
        int32_t position;
        EXPECT_TRUE(list->FindKey(k, position)) << k;
    }
    list->SetCaseSensitive(true);
    // With case back in the comparison there are no ties left, so the order must be exactly the
    // first one again.
    EXPECT_EQ(Keys(*list), before);
    for (const auto& k : before) {
        int32_t position;
        ASSERT_TRUE(list->FindKey(k, position)) << k;
        EXPECT_EQ(list->KeyText(position), k);
    }
}

TEST(QDBStringList, ByteComparisonIgnoresTheLocale) {
    TQDBStringList list(TQDBStringList::Comparison::kBytes);
    list.SetSorted(true);
    for (const char* k : {"b", "a", "B", "A"}) list.AddKey(k, nullptr);
    // Capitals have the smaller byte values (A is 65, a is 97), so both come before the small
    // letters.
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"A", "B", "a", "b"}));
    int32_t position;
    EXPECT_FALSE(list.FindKey("c", position));
    EXPECT_EQ(position, 4);
}

TEST(QDBStringList, DeleteAndClearKeepObjects) {
    // These live on the stack, so the list must treat them as borrowed and not free them on delete
    // or clear.
    int objects[3] = {0, 1, 2};
    TQDBStringList list;
    list.SetSorted(true);
    list.AddKey("b", &objects[1]);
    list.AddKey("a", &objects[0]);
    list.AddKey("c", &objects[2]);
    // The sorted order is a, b, c, so index 1 is b although it was added first.
    list.DeleteKey(1);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "c"}));
    // The object of c moves down from index 2 to 1 together with its key.
    EXPECT_EQ(list.KeyObject(1), &objects[2]);
    list.ReserveKeys(100);
    list.ClearKeys();
    EXPECT_EQ(list.KeyCount(), 0);
    EXPECT_EQ(list.AddKey("z", nullptr), 0);
}

TEST(TIndexList, HoldsItsRecordsByValueAndRefusesADuplicateUnchanged) {
    TIndexList list;
    list.SetSorted(true);
    TIndex record{10, 20, kFlagCompressed};
    list.AddIndex("k1", record);
    record.Offset = 99;  // the list holds its own copy
    list.AddIndex("k0", TIndex{0, 10, 0});
    // K1 equals k1 when case is ignored, so it is refused, and the two records already there must
    // stay.
    EXPECT_THROW(list.AddIndex("K1", TIndex{}), EQDBListError);
    ASSERT_EQ(list.KeyCount(), 2);
    // k0 was sorted in ahead of k1, which moved k1's record to index 1; it still has 10, not the
    // 99 set later.
    EXPECT_EQ(list.Index(1).Offset, 10);
    EXPECT_EQ(list.Index(1).Flags, kFlagCompressed);
    // Index gives access to the stored record itself, so this write is seen by the next call.
    list.Index(1).Offset = 30;
    EXPECT_EQ(list.Index(1).Offset, 30);
    list.DeleteIndex(0);
    EXPECT_EQ(list.KeyText(0), "k1");
    EXPECT_EQ(list.Index(0).Size, 20);
    list.EmptyAndClear();
    EXPECT_EQ(list.KeyCount(), 0);
}

}  // namespace
}  // namespace store
