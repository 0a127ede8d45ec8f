// Adding, changing, reading, deleting, renaming and compacting items.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "store/qdb.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::Int32LE;
using store::testing::ReadBytes;
using store::testing::TempDir;

// The data section length of a closed database file.
int32_t DataSectionLength(const std::string& path) {
    // Bytes 0 to 3 hold the file's tag, so the length is the int32 at offset 4. The database must
    // be closed first, since this reads what is on disk and not what an open TQDB holds.
    const std::string bytes = ReadBytes(path);
    int32_t n = 0;
    std::memcpy(&n, bytes.data() + 4, 4);
    return n;
}

// The members are built in declaration order: dir gives name its folder, and db comes last so that
// it is destroyed while dir still exists.
class QdbItemsTest : public ::testing::Test {
  protected:
    void SetUp() override { db.SetFileName(name); }

    // Reads the current item into a fresh string, so text left from an earlier read cannot make a
    // comparison pass.
    std::string Read() {
        std::string contents;
        db.ReadItem(contents);
        return contents;
    }

    // Closing writes the changes out and the second open loads them again, so checks made after
    // this call test what reached the file. Tests that need a particular item locate it again
    // afterwards.
    void Reopen() {
        db.Close();
        db.SetFileName(name);
    }

    TempDir dir;
    std::string name = dir.File("items.db");
    TQDB db;
};

TEST_F(QdbItemsTest, AddedItemBecomesCurrentAndFiresInOrder) {
    // This add comes before the handlers are set, so its events are not recorded. The next key
    // sorts ahead of "b", which is why the new item is expected at index 0 and not at the end.
    db.AddItem("first", "b");
    std::vector<std::string> events;
    // The handler records CurrentKey, which proves that the new item is already current when
    // OnAdded fires.
    db.OnAdded = [&] { events.push_back("added " + db.CurrentKey()); };
    db.OnNavigate = [&] { events.push_back("navigate"); };
    db.AddItem("second", "a");
    EXPECT_EQ(events, (std::vector<std::string>{"added a", "navigate"}));
    EXPECT_EQ(db.CurrentIndex(), 0);
    EXPECT_EQ(db.Count(), 2);
    EXPECT_EQ(Read(), "second");
}

TEST_F(QdbItemsTest, KeysDifferingOnlyInCaseAreDuplicates) {
    db.AddItem("1", "Cat_a");
    try {
        db.AddItem("2", "CAT_A");
        FAIL() << "added";
    } catch (const EQDBIndexError& e) {
        EXPECT_EQ(std::string(e.what()), "Duplicate keys are not allowed");
    }
    EXPECT_EQ(db.Count(), 1);
    // The refused add must leave no trace in the saved file either, so the count is checked again
    // after a reopen.
    Reopen();
    EXPECT_EQ(db.Count(), 1);
}

TEST_F(QdbItemsTest, LongKeysAreCutOnACharacterBoundary) {
    // The 254 letters and the two bytes of é make 256, so a plain cut at 255 would leave half a
    // character. The whole character is dropped and 254 bytes remain.
    const std::string key = std::string(254, 'k') + "\xc3\xa9" + "tail";  // é straddles 255
    db.AddItem("x", key);
    EXPECT_EQ(db.CurrentKey(), std::string(254, 'k'));
    Reopen();
    // The search is given the uncut key and still succeeds, so LocateKey has to shorten its
    // argument the same way AddItem does.
    EXPECT_TRUE(db.LocateKey(key));
}

TEST_F(QdbItemsTest, ChangeKeepsPlaceWhenItFitsAndMovesWhenItGrows) {
    // The two items take 10 + 2 = 12 bytes. "short" needs 5 and fits over the first 10, so the
    // section stays at 12; the later 20-byte contents do not fit and go to the end, giving 32.
    db.AddItem("0123456789", "a");
    db.AddItem("xx", "b");
    ASSERT_TRUE(db.LocateKey("a"));
    db.ChangeItem("short");
    EXPECT_EQ(Read(), "short");
    Reopen();
    EXPECT_EQ(DataSectionLength(name), 12);  // changed in place
    ASSERT_TRUE(db.LocateKey("a"));
    db.SetCacheSize(65536);  // empty the cache: read from the data file
    EXPECT_EQ(Read(), "short");
    db.ChangeItem("much longer contents");
    EXPECT_EQ(db.CurrentKey(), "a");
    EXPECT_EQ(db.CurrentIndex(), 0);
    Reopen();
    EXPECT_EQ(DataSectionLength(name), 12 + 20);  // appended; old bytes dead
    ASSERT_TRUE(db.LocateKey("a"));
    EXPECT_EQ(Read(), "much longer contents");
    ASSERT_TRUE(db.LocateKey("b"));
    EXPECT_EQ(Read(), "xx");
}

TEST_F(QdbItemsTest, ReadGivesExactlyTheContents) {
    db.AddItem(std::string(40, 'c'), "k");
    // The target starts longer than the item: if ReadItem merely overwrote its front, 60 of the
    // 100 z's would remain after the 40 c's.
    std::string target(100, 'z');
    db.ReadItem(target);
    EXPECT_EQ(target, std::string(40, 'c'));
}

TEST_F(QdbItemsTest, CacheCountsHitsAndCacheSizeEmptiesIt) {
    db.AddItem("contents", "k");
    db.SetCacheFrequency(0);
    EXPECT_EQ(db.CacheFrequency(), 0);
    db.SetCacheSize(65536);  // the item added is no longer cached
    Read();                  // miss, then cached
    Read();                  // hit
    EXPECT_EQ(db.CacheFrequency(), 50);
    // The number passed is not stored: 123 reads back as 0, so the call restarts the counting.
    // Before it, one hit in two reads gave 50; after it, one hit in one read gives 100.
    db.SetCacheFrequency(123);
    EXPECT_EQ(db.CacheFrequency(), 0);
    EXPECT_EQ(Read(), "contents");
    EXPECT_EQ(db.CacheFrequency(), 100);  // still cached after the reset
}

TEST_F(QdbItemsTest, WarnNoDataStandsInForTheError) {
    int warned = 0;
    // With a handler set, ReadItem calls it and returns instead of throwing EQDBNoData, and the
    // caller's string is left as it was.
    db.WarnNoData = [&] { ++warned; };
    std::string target = "untouched";
    db.ReadItem(target);
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(target, "untouched");
}

TEST_F(QdbItemsTest, EmptyDatabaseReportsNoData) {
    std::string target;
    try {
        db.ReadItem(target);
        FAIL() << "read";
    } catch (const EQDBNoData& e) {
        EXPECT_EQ(std::string(e.what()), "File " + name + " is empty");
    }
    EXPECT_THROW(db.ChangeItem("x"), EQDBNoData);
    EXPECT_THROW(db.DeleteItem(), EQDBNoData);
}

TEST_F(QdbItemsTest, NoCurrentItemIsOutOfBounds) {
    db.AddItem("x", "k");
    // After Rewind no item is current although one exists. That is what separates EQDBOutOfBounds
    // here from the EQDBNoData that an empty database gives.
    db.Rewind();
    std::string target;
    EXPECT_THROW(db.ReadItem(target), EQDBOutOfBounds);
    EXPECT_THROW(db.ChangeItem("y"), EQDBOutOfBounds);
    EXPECT_THROW(db.RenameItem("z"), EQDBOutOfBounds);
    EXPECT_THROW(db.DeleteItem(), EQDBOutOfBounds);
    EXPECT_EQ(db.Count(), 1);
}

TEST_F(QdbItemsTest, DeleteMakesThePreviousItemCurrent) {
    for (const char* k : {"a", "b", "c", "d", "e"}) db.AddItem(k, k);
    ASSERT_TRUE(db.LocateKey("d"));
    std::vector<std::string> events;
    // The handlers are set after LocateKey so that its own navigate event stays out of the list.
    // OnNavigate records the key to show that "c" is already current by then, before OnDeleted
    // fires.
    db.OnNavigate = [&] { events.push_back("navigate " + db.CurrentKey()); };
    db.OnDeleted = [&] { events.push_back("deleted"); };
    db.BeforeDelete = [&] { events.push_back("before"); };
    db.AfterDelete = [&] { events.push_back("after"); };
    db.DeleteItem();
    EXPECT_EQ(events, (std::vector<std::string>{"before", "navigate c", "deleted", "after"}));
    // "d" stood at index 3, so the item before it, "c", is current at index 2.
    EXPECT_EQ(db.CurrentIndex(), 2);
    EXPECT_EQ(db.Count(), 4);
    EXPECT_FALSE(db.LocateKey("d"));
}

TEST_F(QdbItemsTest, DeletingTheFirstItemLeavesNoneCurrent) {
    db.AddItem("a", "a");
    db.AddItem("b", "b");
    ASSERT_TRUE(db.LocateKey("a"));
    db.DeleteItem();
    // Index -1 stands for the place before the first item. MoveNext from there reaches index 0,
    // now "b", so a loop that deletes and moves on skips nothing.
    EXPECT_EQ(db.CurrentIndex(), -1);
    EXPECT_EQ(db.CurrentKey(), "");
    db.MoveNext();
    EXPECT_EQ(db.CurrentKey(), "b");
}

TEST_F(QdbItemsTest, DeletingEveryKeyWithAPrefix) {
    for (const char* k : {"cat_1", "cat_2", "cat_3", "dog_1", "cats"}) db.AddItem(k, k);
    // The loop relies on two rules: the search starts after the current item, and a deletion makes
    // the previous item current. From the rewound start, cat_1 is found at index 0 and deleted,
    // the index falls back to -1, and the next search finds cat_2 at index 0. "cats" survives
    // because its fourth character is not the underscore.
    db.Rewind();
    while (db.LocateNextPrefix("cat_")) db.DeleteItem();
    std::vector<std::string> keys;
    db.ListKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"cats", "dog_1"}));
}

TEST_F(QdbItemsTest, RenameMovesTheItemAndKeepsItCurrent) {
    db.AddItem("A", "a");
    db.AddItem("M", "m");
    db.AddItem("Z", "z");
    ASSERT_TRUE(db.LocateKey("a"));
    int navigated = 0;
    db.OnNavigate = [&] { ++navigated; };
    // The order goes from a, m, z to m, y, z, so the item moves from index 0 to 1. The move counts
    // as a single navigation, and the contents go along with the new key.
    db.RenameItem("y");
    EXPECT_EQ(navigated, 1);
    EXPECT_EQ(db.CurrentIndex(), 1);
    EXPECT_EQ(db.CurrentKey(), "y");
    EXPECT_EQ(Read(), "A");
    Reopen();
    EXPECT_FALSE(db.LocateKey("a"));
    ASSERT_TRUE(db.LocateKey("y"));
    EXPECT_EQ(Read(), "A");
}

TEST_F(QdbItemsTest, RenameToAnotherItemsKeyIsRefused) {
    db.AddItem("A", "a");
    db.AddItem("B", "b");
    ASSERT_TRUE(db.LocateKey("a"));
    // "B" equals the stored "b" when case is ignored, so the rename would create a duplicate. The
    // item must keep its old key and place.
    EXPECT_THROW(db.RenameItem("B"), EQDBIndexError);
    EXPECT_EQ(db.CurrentKey(), "a");
    EXPECT_EQ(db.CurrentIndex(), 0);
    int navigated = 0;
    // A move after the failure must still reach OnNavigate; a refused rename that left the depth
    // raised would keep events silent from then on.
    db.OnNavigate = [&] { ++navigated; };
    db.MoveNext();
    EXPECT_EQ(navigated, 1);  // the update depth came back to 0
}

TEST_F(QdbItemsTest, RenameToOwnKeyInOtherCaseStoresTheNewCase) {
    db.AddItem("A", "apple");
    // The new key matches an existing one, but that one belongs to the item itself, so it is no
    // duplicate. The check after the reopen uses KeyAt because LocateKey ignores case and could
    // not tell the two spellings apart.
    db.RenameItem("APPLE");
    EXPECT_EQ(db.CurrentKey(), "APPLE");
    Reopen();
    EXPECT_EQ(db.KeyAt(0), "APPLE");
}

TEST_F(QdbItemsTest, CompactRemovesDeadBytesAndKeepsTheCurrentItem) {
    db.WriteSettingString("S", "set");  // 4 bytes
    // Item ki holds ten copies of the letter 'a' + i, so k4 holds e's and k5 holds f's, and a
    // range copied to the wrong place shows up as the wrong letter.
    for (int i = 0; i < 6; ++i) db.AddItem(std::string(10, 'a' + i), "k" + std::to_string(i));
    ASSERT_TRUE(db.LocateKey("k1"));
    db.DeleteItem();
    ASSERT_TRUE(db.LocateKey("k2"));
    db.ChangeItem(std::string(15, 'Z'));  // grows: old bytes dead
    ASSERT_TRUE(db.LocateKey("k4"));
    int navigated = 0;
    db.OnNavigate = [&] { ++navigated; };
    db.CompactData();
    EXPECT_EQ(db.CurrentKey(), "k4");
    // With k1 gone the order is k0, k2, k3, k4, k5, which puts k4 at index 3. Compacting moves
    // bytes in the data section, not positions in the index.
    EXPECT_EQ(db.CurrentIndex(), 3);
    EXPECT_EQ(navigated, 1);
    db.SetCacheSize(65536);  // read back from the compacted file
    EXPECT_EQ(Read(), std::string(10, 'e'));
    ASSERT_TRUE(db.LocateKey("k2"));
    EXPECT_EQ(Read(), std::string(15, 'Z'));
    EXPECT_EQ(db.ReadSettingString("S"), "set");
    Reopen();
    // Live bytes are the setting's 4, four untouched items of 10 and k2's 15, together 59. Without
    // compaction the deleted k1 and the old k2 would add 20 more.
    EXPECT_EQ(DataSectionLength(name), 4 + 4 * 10 + 15);
    ASSERT_TRUE(db.LocateKey("k5"));
    EXPECT_EQ(Read(), std::string(10, 'f'));
}

// One changing call with the name that becomes the test's suffix; googletest needs these names
// unique and made of letters, digits or underscores.
struct Refusal {
    const char* name;
    std::function<void(TQDB&)> call;
};

const Refusal kChanges[] = {
    {"AddItem", [](TQDB& db) { db.AddItem("x", "new"); }},
    {"ChangeItem", [](TQDB& db) { db.ChangeItem("x"); }},
    {"DeleteItem", [](TQDB& db) { db.DeleteItem(); }},
    {"RenameItem", [](TQDB& db) { db.RenameItem("other"); }},
    {"CompactData", [](TQDB& db) { db.CompactData(); }},
    {"AddSetting", [](TQDB& db) { db.AddSetting("x", "T"); }},
    {"ChangeSetting",
     [](TQDB& db) {
         // ChangeSetting takes no key, so SettingExists runs first to choose S.
         db.SettingExists("S");
         db.ChangeSetting("y");
     }},
};

class QdbRefusedChangeTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(QdbRefusedChangeTest, ReadOnlyDatabaseRefusesAndKeepsEverything) {
    TempDir dir;
    const std::string name = dir.File("ro.db");
    {
        // The inner scope ends this database's life, which saves the file before its bytes are
        // taken as the reference.
        TQDB db;
        db.SetFileName(name);
        db.AddItem("old", "k");
        db.WriteSettingString("S", "s");
    }
    const std::string before = ReadBytes(name);
    TQDB db;
    db.SetFileName(name);
    db.SetReadOnly(true);
    // The item is made current beforehand, so a call such as ChangeItem is refused for being
    // read-only and not for lacking an item.
    ASSERT_TRUE(db.LocateKey("k"));
    try {
        GetParam().call(db);
        FAIL() << "allowed";
    } catch (const EQDBReadOnly& e) {
        EXPECT_EQ(std::string(e.what()), name + " is marked as read-only");
    }
    EXPECT_EQ(db.CurrentKey(), "k");
    // The comparison waits for the close, because a change kept in memory would reach the file at
    // that point.
    db.Close();
    EXPECT_EQ(ReadBytes(name), before);
}

TEST_P(QdbRefusedChangeTest, WithoutAFileEveryChangeIsRefused) {
    TQDB db;
    try {
        // No item is current here either, yet the error is EQDBNoFile, so the missing file has to
        // be noticed before the missing item.
        GetParam().call(db);
        FAIL() << "allowed";
    } catch (const EQDBNoFile& e) {
        EXPECT_EQ(std::string(e.what()), "Illegal operation - no file assigned");
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, QdbRefusedChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QdbItemsTest, WarnReadOnlyStandsInForTheError) {
    db.AddItem("x", "k");
    db.SetReadOnly(true);
    int warned = 0;
    // With the handler set, both refused calls return normally and warn once apiece.
    db.WarnReadOnly = [&] { ++warned; };
    db.AddItem("y", "other");
    db.DeleteItem();
    EXPECT_EQ(warned, 2);
    EXPECT_EQ(db.Count(), 1);
}

TEST_F(QdbItemsTest, DataSectionMayNotPassTheOffsetLimit) {
    // A file whose data section (sparse) is nearly 2 GiB long, with the item k = "x".
    db.Close();
    {
        // The limit is 2147483647 and the section ends 10 bytes short of it: 11 more bytes pass it
        // by one and are refused, while 10 land exactly on it and are accepted.
        const int32_t dataLength = 0x7fffffff - 10;
        // The index is an entry count of 1, the NUL-ended key, then the item's offset 0, its
        // length 1 and a 0 that marks an item, not a setting.
        const std::string index =
            Int32LE(1) + std::string("k\0", 2) + Int32LE(0) + Int32LE(1) + Int32LE(0);
        const std::string head = std::string("QDB\0", 4) + Int32LE(dataLength) + "x";
        const std::string tail =
            std::string("QIX\0", 4) + Int32LE(static_cast<int32_t>(index.size())) + index;
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
        // Seeking past the 8 header bytes and the declared length leaves a gap that reads as
        // zeros, so nearly 2 GiB need not be written out.
        out.seekp(8 + int64_t{dataLength});
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    db.SetFileName(name);
    try {
        db.AddItem(std::string(11, 'y'), "big");
        FAIL() << "added";
    } catch (const EQDBFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to extend the file " + name);
    }
    EXPECT_FALSE(db.LocateKey("big"));
    EXPECT_NO_THROW(db.AddItem(std::string(10, 'y'), "fits"));
    // The accepted item is an unsaved change, and saving it when db is destroyed would build a new
    // file of nearly 2 GiB.
    db.SetSaveOnClose(false);
}

}  // namespace
}  // namespace store
