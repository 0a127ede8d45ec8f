/*
 * Checks a list of untyped pointers that is stored in pages, where the capacity is a power of four
 * and a page holds its square root in entries. Small integers stand in for the pointers, so a
 * whole list can be compared with a plain vector of numbers. The cases cover growth, explicit
 * capacity, entries carried across page borders, release of emptied pages and refused positions.
 * Because page size follows capacity, a change of capacity means redistributing the entries, and
 * the tests check order as well as counts afterwards.
 */
#include "store/qdb_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "store/qdb_errors.h"

namespace store {
namespace {

// Turns a number into a pointer value that is stored and compared but not dereferenced, so no
// memory stands behind it.
void* Tag(intptr_t v) {
    return reinterpret_cast<void*>(v);
}

std::vector<intptr_t> Contents(const TQDBList& list) {
    std::vector<intptr_t> out;
    for (int32_t i = 0; i < list.Count(); ++i)
        out.push_back(reinterpret_cast<intptr_t>(list.GetAt(i)));
    return out;
}

// Expected figures after a run of appends. For example, 17 entries exceed 16, so the capacity
// becomes 64 with 8 entries per page, and 17 entries need 3 pages.
struct GrowthCase {
    int inserts;
    int32_t capacity;
    int32_t pages;  // pages of 2^r entries where capacity = 4^r
};

class QDBListGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(QDBListGrowth, CapacityRunsInPowersOfFour) {
    TQDBList list;
    for (int i = 0; i < GetParam().inserts; ++i) list.InsertAt(list.Count(), Tag(i));
    EXPECT_EQ(list.Capacity(), GetParam().capacity);
    EXPECT_EQ(list.PagesInUse(), GetParam().pages);
    std::vector<intptr_t> expected;
    for (int i = 0; i < GetParam().inserts; ++i) expected.push_back(i);
    EXPECT_EQ(Contents(list), expected);  // growth moved every entry into the new pages
}

INSTANTIATE_TEST_SUITE_P(Cases, QDBListGrowth,
                         ::testing::Values(GrowthCase{0, 4, 0}, GrowthCase{1, 4, 1},
                                           GrowthCase{4, 4, 2}, GrowthCase{5, 16, 2},
                                           GrowthCase{16, 16, 4}, GrowthCase{17, 64, 3},
                                           GrowthCase{65, 256, 5}, GrowthCase{300, 1024, 10}));

TEST(QDBList, SetCapacityGivesThePowerOfFourAboveTheRequest) {
    TQDBList list;
    // The result lies strictly above the request: 4 gives 16, while 3 gives 4. The largest
    // accepted request, 67108863, gives 4^13.
    list.SetCapacity(4);
    EXPECT_EQ(list.Capacity(), 16);
    list.SetCapacity(3);
    EXPECT_EQ(list.Capacity(), 4);
    list.SetCapacity(67108863);
    EXPECT_EQ(list.Capacity(), 67108864);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 4);
}

TEST(QDBList, RefusesCapacityBelowCountOrAboveTheBound) {
    TQDBList list;
    for (int i = 0; i < 20; ++i) list.InsertAt(0, Tag(i));
    // The inner try checks the message and rethrows, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                list.SetCapacity(10);  // 16 < 20 entries
            } catch (const EQDBListError& e) {
                EXPECT_STREQ(e.what(), "The list index is out of bounds");
                throw;
            }
        },
        EQDBListError);
    EXPECT_THROW(list.SetCapacity(67108864), EQDBListError);  // would be 4^14
    EXPECT_EQ(list.Count(), 20);
    EXPECT_EQ(list.Capacity(), 64);
}

TEST(QDBList, ShrinkingKeepsEntriesInOrder) {
    TQDBList list;
    list.SetCapacity(1000);
    for (int i = 0; i < 10; ++i) list.InsertAt(i, Tag(i));
    // At capacity 1024 the ten entries share one page of 32; at 16 a page holds 4, so they have to
    // be spread over three pages without changing order.
    list.SetCapacity(10);
    EXPECT_EQ(list.Capacity(), 16);
    EXPECT_EQ(Contents(list), (std::vector<intptr_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(QDBList, InsertAtZeroAcrossPagesKeepsOrder) {
    TQDBList list;
    constexpr int kN = 200;  // capacity 256: pages of 16, so 13 pages
    // Inserting at the front shifts what is already there, so once several pages are in use an
    // entry crosses each page border. The last number inserted ends up first, hence the descending
    // expectation.
    for (int i = 0; i < kN; ++i) list.InsertAt(0, Tag(i));
    ASSERT_EQ(list.PagesInUse(), 13);
    std::vector<intptr_t> expected;
    for (int i = kN - 1; i >= 0; --i) expected.push_back(i);
    EXPECT_EQ(Contents(list), expected);
}

TEST(QDBList, DeletingTheOnlyEntryOfTheLastPageFreesIt) {
    TQDBList list;
    for (int i = 0; i < 17; ++i) list.InsertAt(i, Tag(i));  // capacity 64: 8 per page, 3 pages
    ASSERT_EQ(list.PagesInUse(), 3);
    // The pages hold 8, 8 and 1. Removing the first entry pulls one back over each border, which
    // empties the third page and frees it.
    list.DeleteAt(0);
    EXPECT_EQ(list.PagesInUse(), 2);
    EXPECT_EQ(list.Capacity(), 64);  // never shrinks on delete
    std::vector<intptr_t> expected;
    for (int i = 1; i < 17; ++i) expected.push_back(i);
    EXPECT_EQ(Contents(list), expected);
    while (list.Count() > 0) list.DeleteAt(list.Count() - 1);
    EXPECT_EQ(list.PagesInUse(), 0);
}

// Random inserts and deletes against a vector: any slip in the page moves shows up as a
// difference somewhere in the list.
TEST(QDBList, MatchesAVectorUnderRandomEdits) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rng(7);
    TQDBList list;
    std::vector<intptr_t> model;
    for (int step = 0; step < 5000; ++step) {
        // An empty model forces an insert, as there is nothing to delete and a remainder by zero
        // is undefined. Otherwise about two steps in three insert, so the list keeps growing
        // through several capacities.
        const bool insert = model.empty() || rng() % 3 != 0;
        if (insert) {
            // The extra 1 lets the position equal the count, which means appending.
            const auto at = static_cast<int32_t>(rng() % (model.size() + 1));
            list.InsertAt(at, Tag(step));
            model.insert(model.begin() + at, step);
        } else {
            const auto at = static_cast<int32_t>(rng() % model.size());
            list.DeleteAt(at);
            model.erase(model.begin() + at);
        }
        ASSERT_EQ(list.Count(), static_cast<int32_t>(model.size()));
        int32_t perPage = 2;  // capacity = perPage^2
        while (perPage * perPage < list.Capacity()) perPage *= 2;
        // The division rounds up: 5 entries at 4 per page give (5 + 3) / 4 = 2. Equality after
        // every step shows that no empty page is kept and none is missing.
        ASSERT_EQ(list.PagesInUse(), (list.Count() + perPage - 1) / perPage);
    }
    EXPECT_EQ(Contents(list), model);
}

TEST(QDBList, ExchangeAndPositionChecks) {
    TQDBList list;
    for (int i = 0; i < 9; ++i) list.InsertAt(i, Tag(i));
    // Nine entries give capacity 16 and pages of 4, so positions 0 and 8 lie in different pages.
    list.Exchange(0, 8);
    EXPECT_EQ(reinterpret_cast<intptr_t>(list.GetAt(0)), 8);
    EXPECT_EQ(reinterpret_cast<intptr_t>(list.GetAt(8)), 0);
    // Inserting accepts positions up to the count, 9, and deleting up to 8, so 10 and 9 are the
    // first ones refused.
    EXPECT_THROW(list.InsertAt(10, Tag(0)), EQDBListError);
    EXPECT_THROW(list.DeleteAt(9), EQDBListError);
    EXPECT_THROW(list.GetAt(-1), EQDBListError);
    EXPECT_EQ(list.Count(), 9);
}

}  // namespace
}  // namespace store
