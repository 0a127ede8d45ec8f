// Choosing the current item: exact and prefix search, moves, bounds and key listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/qdb.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::TempDir;

// Holds six items added out of order and in mixed case, with contents that repeat the key after
// "of ". An added item becomes current, so a test starts on "dates", the last one added, at index
// 5; tests that search from the top rewind first.
class QdbNavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.SetFileName(dir.File("nav.db"));
        for (const char* k : {"cherry", "Banana", "apple", "date_1", "Date_2", "dates"}) {
            db.AddItem(std::string("of ") + k, k);
        }
    }

    TempDir dir;
    TQDB db;
};

TEST_F(QdbNavigationTest, KeysStandInTheLocalesOrder) {
    std::vector<std::string> keys;
    db.ListKeys(keys);
    // Plain byte order would put "Banana" and "Date_2" ahead of the lowercase keys. Here case does
    // not separate them, and the underscore sorts before the "s" of "dates".
    EXPECT_EQ(keys,
              (std::vector<std::string>{"apple", "Banana", "cherry", "date_1", "Date_2", "dates"}));
    EXPECT_EQ(db.KeyAt(1), "Banana");
}

TEST_F(QdbNavigationTest, LocateKeyIgnoresCaseAndFiresNavigateThenFound) {
    std::vector<std::string> events;
    db.OnNavigate = [&] { events.push_back("navigate"); };
    db.OnFound = [&] { events.push_back("found"); };
    ASSERT_TRUE(db.LocateKey("BANANA"));
    EXPECT_EQ(db.CurrentKey(), "Banana");
    EXPECT_EQ(db.CurrentIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"navigate", "found"}));
}

TEST_F(QdbNavigationTest, MissingKeyChangesNothing) {
    ASSERT_TRUE(db.LocateKey("cherry"));
    int events = 0;
    db.OnNavigate = db.OnFound = [&] { ++events; };
    // "banan" is a prefix of "Banana", which an exact search must not accept. The failed search
    // keeps "cherry" current and fires neither event.
    EXPECT_FALSE(db.LocateKey("banan"));
    EXPECT_EQ(db.CurrentKey(), "cherry");
    EXPECT_EQ(db.CurrentIndex(), 2);
    EXPECT_EQ(events, 0);
}

TEST_F(QdbNavigationTest, PrefixSearchWalksACategory) {
    // The search looks beyond the current item, so without the rewind it would start after "dates"
    // and find nothing.
    db.Rewind();
    std::vector<std::string> found;
    while (db.LocateNextPrefix("DATE_")) found.push_back(db.CurrentKey());
    EXPECT_EQ(found, (std::vector<std::string>{"date_1", "Date_2"}));
    EXPECT_EQ(db.CurrentKey(), "Date_2");  // the last match stays current
    db.Rewind();
    // The empty prefix matches whatever comes next, which after a rewind is the first item.
    EXPECT_TRUE(db.LocateNextPrefix(""));
    EXPECT_EQ(db.CurrentKey(), "apple");
}

TEST_F(QdbNavigationTest, PrefixSearchFoldsOnlyAsciiLetters) {
    // É and é differ in their second UTF-8 byte, 89 against A9. The prefix search folds ASCII
    // letters alone and misses the match, while LocateKey compares by the key order, which treats
    // them as the same letter.
    db.AddItem("x", "\xc3\xa9t\xc3\xa9");  // été
    db.Rewind();
    EXPECT_FALSE(db.LocateNextPrefix("\xc3\x89T"));  // ÉT
    EXPECT_TRUE(db.LocateKey("\xc3\x89T\xc3\x89"));  // ÉTÉ is the same key
}

TEST_F(QdbNavigationTest, WalkingAllItemsInKeyOrder) {
    db.MoveFirst();
    EXPECT_TRUE(db.Bof());
    std::vector<std::string> seen;
    // The loop is bounded by Count because the current item does not run off the end: the sixth
    // MoveNext stays on "dates" and sets Eof.
    for (int i = 0; i < db.Count(); ++i) {
        std::string contents;
        db.ReadItem(contents);
        seen.push_back(contents);
        db.MoveNext();
    }
    EXPECT_EQ(seen.front(), "of apple");
    EXPECT_EQ(seen.back(), "of dates");
    EXPECT_TRUE(db.Eof());
}

TEST_F(QdbNavigationTest, MoveNextOnTheLastItemStaysAndSetsEof) {
    db.MoveLast();
    EXPECT_EQ(db.CurrentKey(), "dates");
    int navigated = 0;
    db.OnNavigate = [&] { ++navigated; };
    db.MoveNext();
    EXPECT_EQ(db.CurrentKey(), "dates");
    // The item did not change, so no navigation is reported; Eof is the sign that the move went
    // nowhere.
    EXPECT_EQ(navigated, 0);
    EXPECT_TRUE(db.Eof());
    EXPECT_FALSE(db.Bof());
}

TEST_F(QdbNavigationTest, MovePriorOnTheFirstItemSetsBof) {
    db.MoveFirst();
    db.MovePrior();
    EXPECT_EQ(db.CurrentIndex(), 0);
    EXPECT_TRUE(db.Bof());
    db.MoveNext();
    db.MovePrior();
    EXPECT_EQ(db.CurrentKey(), "apple");
}

TEST_F(QdbNavigationTest, PositionsOutsideTheItemsAreOutOfBounds) {
    ASSERT_TRUE(db.LocateKey("cherry"));
    // Valid positions are 0 to 5, and -1 and 6 are the nearest ones outside. Either failure must
    // leave "cherry" current.
    for (int position : {-1, db.Count()}) {
        try {
            db.SetCurrentIndex(position);
            FAIL() << position;
        } catch (const EQDBOutOfBounds& e) {
            EXPECT_EQ(std::string(e.what()), "The list index is out of bounds");
        }
    }
    EXPECT_EQ(db.CurrentKey(), "cherry");
    int warned = 0;
    // With the handler set, the call warns and returns, and the index stays at 2.
    db.WarnOutOfBounds = [&] { ++warned; };
    db.SetCurrentIndex(99);
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(db.CurrentIndex(), 2);
}

TEST(QdbEmptyNavigationTest, EmptyDatabase) {
    TempDir dir;
    TQDB db;
    db.SetFileName(dir.File("empty.db"));
    try {
        db.MoveFirst();
        FAIL() << "moved";
    } catch (const EQDBNoData& e) {
        EXPECT_EQ(std::string(e.what()), "File " + dir.File("empty.db") + " is empty");
    }
    EXPECT_THROW(db.MoveLast(), EQDBNoData);
    EXPECT_THROW(db.KeyAt(0), EQDBNoData);
    // Relative moves on an empty database do nothing, unlike MoveFirst and MoveLast, which throw.
    // Searches simply report false.
    EXPECT_NO_THROW(db.MoveNext());
    EXPECT_NO_THROW(db.MovePrior());
    EXPECT_FALSE(db.LocateKey("x"));
    EXPECT_FALSE(db.LocateNextPrefix(""));
    // The stale entry proves that ListKeys clears the vector before filling it.
    std::vector<std::string> keys{"stale"};
    db.ListKeys(keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(db.CurrentKey(), "");
}

TEST(QdbEmptyNavigationTest, WithoutAFileSearchesFindNothing) {
    TQDB db;
    EXPECT_FALSE(db.LocateKey("x"));
    EXPECT_EQ(db.Count(), 0);
    // The index is 0 here although there is no item, so Count, not the index, tells whether
    // anything is there.
    EXPECT_EQ(db.CurrentIndex(), 0);
}

}  // namespace
}  // namespace store
