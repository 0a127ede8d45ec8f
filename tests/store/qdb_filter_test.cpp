// A Filter on the database: the moves and the key listing pass over the keys it rejects;
// look-ups by key and position ignore it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "store/qdb.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::TempDir;

// The keys must differ by more than case: most cases use a case-insensitive file, where adding
// "Abx" beside "abx" would throw in SetUp. The last key holds a single backslash.
const std::vector<std::string> kKeys = {"ab",   "abab", "abxab", "abx",    "xab",    "xaby", "ABC",
                                        "abcd", "a1",   "a.c",   "cab ab", "ab cab", "a\\c"};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The accepted keys need no order, as SetUp sorts them the way the database does.
struct FilterCase {
    const char* name;
    std::string filter;
    bool grep;
    bool caseSensitive;
    std::set<std::string> accepted;
};

// Has to stand between kKeys and kCases, since objects in one source file are initialized from top
// to bottom and the cases copy this set.
const std::set<std::string> kAll(kKeys.begin(), kKeys.end());

// In wildcard filters "<" leaves the start open and ">" the end; bare "ab" must match at both, so
// "abx" and "xab" fail. In grep mode "ab$" tests just the first match: "abab" fails because its
// first "ab" is not at the end. "%ab" goes by the last match: "cab ab" passes, while "ab cab"
// fails because its last "ab" follows a c.
const FilterCase kCases[] = {
    {"NoFilter", "", false, false, kAll},
    {"WildBeginsAndEnds", "ab", false, false, {"ab", "abab", "abxab", "ab cab"}},
    {"WildEnds", "<ab", false, false, {"ab", "abab", "abxab", "xab", "cab ab", "ab cab"}},
    {"WildBegins", "ab>", false, false, {"ab", "abab", "abxab", "abx", "ABC", "abcd", "ab cab"}},
    {"WildBeginsCaseSensitive",
     "ab>",
     false,
     true,
     {"ab", "abab", "abxab", "abx", "abcd", "ab cab"}},
    {"WildContains",
     "<ab>",
     false,
     false,
     {"ab", "abab", "abxab", "abx", "xab", "xaby", "ABC", "abcd", "cab ab", "ab cab"}},
    {"WildOpenBothEmpty", "<>", false, false, kAll},
    {"GrepEndAnchorFirstMatchOnly", "ab$", true, false, {"ab", "xab"}},
    {"GrepWordStartLastMatch", "%ab", true, false, {"ab", "abx", "ABC", "abcd", "cab ab"}},
    {"GrepDigit", "a:d", true, false, {"a1"}},
    {"GrepEscapedDot", "a\\\\.c", true, false, {"a.c"}},
    {"GrepSingleBackslash", "a\\c", true, false, {"a\\c"}},
    {"GrepRange", "[a-z]bc", true, false, {"ABC", "abcd"}},
    {"GrepRangeCaseSensitive", "[a-z]bc", true, true, {"abcd"}},
    {"GrepInvalidAcceptsAll", "a:q", true, false, kAll},
    {"GrepStartAloneRejectsAll", "^", true, false, {}},
    {"WildNoMatch", "zzz", false, false, {}},
};

class QdbFilterTest : public ::testing::TestWithParam<FilterCase> {
  protected:
    void SetUp() override {
        const std::string name = dir.File("filter.db");
        if (GetParam().caseSensitive) {
            // A separate object writes the setting and closes the file first, so that db finds it
            // when opening.
            TQDB setup;
            setup.SetFileName(name);
            setup.AddSetting(std::string(1, '\1'), "QDBCaseSensitive");
        }
        db.SetFileName(name);
        for (const std::string& key : kKeys) db.AddItem("", key);
        // Must run before SetFilter, or the list would already be filtered and the expected keys
        // would be checked against themselves.
        db.ListKeys(order);  // key order, no filter yet
        for (const std::string& key : order) {
            if (GetParam().accepted.count(key)) expected.push_back(key);
        }
        db.SetUseGrepMatch(GetParam().grep);
        db.SetFilter(GetParam().filter);
    }

    // Members are destroyed in reverse order, so db closes and writes its file while dir still
    // exists.
    TempDir dir;
    TQDB db;
    std::vector<std::string> order;
    std::vector<std::string> expected;  // the accepted keys in key order
};

TEST_P(QdbFilterTest, ListingAndMovesVisitExactlyTheAcceptedKeys) {
    std::vector<std::string> listed;
    db.ListKeys(listed);
    EXPECT_EQ(listed, expected);

    // With no accepted key there is nowhere to stand, so both moves throw. Returning here also
    // keeps the loops below from needing a first key.
    if (expected.empty()) {
        EXPECT_THROW(db.MoveFirst(), EQDBOutOfBounds);
        EXPECT_THROW(db.MoveLast(), EQDBOutOfBounds);
        return;
    }
    std::vector<std::string> forward;
    db.MoveFirst();
    forward.push_back(db.CurrentKey());
    // The bound stops the test from looping for ever if Eof never comes. With all 13 keys
    // accepted, 12 moves reach new keys and the 13th ends the loop.
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        db.MoveNext();
        // A move past the last accepted key stays put and sets Eof. The key is compared too, so
        // that a new key is still recorded if Eof is already set on reaching it.
        if (db.Eof() && db.CurrentKey() == forward.back()) break;
        forward.push_back(db.CurrentKey());
    }
    EXPECT_EQ(forward, expected);

    std::vector<std::string> backward;
    db.MoveLast();
    backward.push_back(db.CurrentKey());
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        db.MovePrior();
        if (db.Bof() && db.CurrentKey() == backward.back()) break;
        backward.push_back(db.CurrentKey());
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, QdbFilterTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class QdbFilterUseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.SetFileName(dir.File("use.db"));
        // In key order these take positions 0 to 4, so the filter rejects 0 to 2 and accepts Dog_a
        // at 3 and Dog_b at 4.
        for (const char* key : {"Cat_a", "Cat_b", "Cat_c", "Dog_a", "Dog_b"}) db.AddItem("", key);
        db.SetFilter("Dog>");
    }
    TempDir dir;
    TQDB db;
};

// Look-ups by key, by prefix and by position are not moves: the filter does not apply.
TEST_F(QdbFilterUseTest, LookUpsIgnoreTheFilter) {
    EXPECT_TRUE(db.LocateKey("Cat_b"));
    EXPECT_EQ(db.CurrentKey(), "Cat_b");
    // Takes the search back to the start, so that the prefix finds Cat_a and not a key after
    // Cat_b.
    db.Rewind();
    EXPECT_TRUE(db.LocateNextPrefix("Cat_"));
    EXPECT_EQ(db.CurrentKey(), "Cat_a");
    db.SetCurrentIndex(2);
    EXPECT_EQ(db.CurrentKey(), "Cat_c");
    EXPECT_EQ(db.KeyAt(1), "Cat_b");
    // The next move goes on from there to an accepted key.
    db.MoveNext();
    EXPECT_EQ(db.CurrentKey(), "Dog_a");
    // Only rejected keys lie before Dog_a, so the move stays there and sets Bof.
    db.MovePrior();
    EXPECT_EQ(db.CurrentKey(), "Dog_a");
    EXPECT_TRUE(db.Bof());
}

TEST_F(QdbFilterUseTest, AggressiveUpdateFindsTheBoundsOfTheAcceptedKeys) {
    db.SetAggressiveUpdate(true);
    db.SetCurrentIndex(3);  // Dog_a: nothing accepted before it
    db.Edit();              // refreshes the bounds
    EXPECT_TRUE(db.Bof());
    EXPECT_FALSE(db.Eof());
    db.MoveNext();  // Dog_b: nothing accepted after it
    EXPECT_TRUE(db.Eof());

    // Without AggressiveUpdate the flags keep what the last move left.
    db.SetAggressiveUpdate(false);
    // Dog_b follows this position, so a refresh would clear Eof. It stays true from the move to
    // Dog_b, which shows that Edit left the flags alone.
    db.SetCurrentIndex(3);
    db.Edit();
    EXPECT_TRUE(db.Eof());
}

TEST_F(QdbFilterUseTest, FilterTextIsCutTo255Bytes) {
    db.SetFilter(std::string(300, 'x'));
    EXPECT_EQ(db.Filter(), std::string(255, 'x'));
}

}  // namespace
}  // namespace store
