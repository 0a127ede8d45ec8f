// A session that only reads leaves the database file exactly as it was; a change packs the
// same file whatever was read before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/qdb.h"
#include "tests/store/qdb_session_files.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::IdentityOf;
using store::testing::kSessionFileKinds;
using store::testing::kSessionItems;
using store::testing::PrepareForKind;
using store::testing::ReadBytes;
using store::testing::SessionContents;
using store::testing::SessionFileBytes;
using store::testing::SessionFileKind;
using store::testing::SessionKey;
using store::testing::TempDir;
using store::testing::WorkingFileCount;
using store::testing::WriteBytes;

// Every test runs once for each file kind, on a file of 300 items and one setting built afresh in
// its own folder. One test reads everything and compares the file's bytes, inode and time stamp
// with those from before. The other makes the same changes to two identical files, only one of
// them read first, and expects equal bytes. Sessions sit in inner blocks because the destructor's
// close must be over before the file is examined.
class QdbUnchangedCloseTest : public ::testing::TestWithParam<SessionFileKind> {
  protected:
    void SetUp() override {
        bytes = SessionFileBytes(GetParam());
        WriteBytes(name, bytes);
        // A time stamp in the past, so that a rewrite within the same tick still shows.
        std::filesystem::last_write_time(
            name, std::filesystem::last_write_time(name) - std::chrono::hours(1));
    }
    // The password handler and the compression choice are set first, so they are in place when
    // SetFileName opens the file.
    void Open(TQDB& db, const std::string& path) {
        PrepareForKind(db, GetParam());
        db.SetFileName(path);
    }
    // Lists the keys, walks a category by prefix and reads every item and the setting.
    void ReadEverything(TQDB& db) {
        std::vector<std::string> keys;
        db.ListKeys(keys);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(kSessionItems));
        // Rewind makes the prefix search begin ahead of the first item, so that one is counted
        // too. The lower-case prefix matches "Notes_doc" because item keys ignore case here.
        db.Rewind();
        int found = 0;
        while (db.LocateNextPrefix("notes_")) ++found;
        EXPECT_EQ(found, kSessionItems);
        // The file holds the items in descending order, yet position i is item i: keys are walked
        // in ascending order, and the zero padding puts 0002 before 0010.
        db.MoveFirst();
        for (int i = 0; i < db.Count(); ++i) {
            std::string contents;
            db.ReadItem(contents);
            EXPECT_EQ(contents, SessionContents(i)) << db.CurrentKey();
            db.MoveNext();
        }
        EXPECT_EQ(db.ReadSettingString("Owner"), "me");
    }

    TempDir dir;
    std::string name = dir.File("corrim.db");
    std::string bytes;
};

TEST_P(QdbUnchangedCloseTest, ReadingSessionLeavesTheFileUntouched) {
    // Taken after SetUp has moved the time stamp back, so a rewrite would show.
    const auto before = IdentityOf(name);
    for (int session = 0; session < 2; ++session) {
        TQDB db;
        Open(db, name);
        ReadEverything(db);
        db.Close();
        EXPECT_TRUE(db.LastWrittenFileName().empty());
    }
    {
        TQDB destroyedOpen;  // the destructor's close writes nothing either
        Open(destroyedOpen, name);
    }
    EXPECT_EQ(ReadBytes(name), bytes);
    EXPECT_EQ(IdentityOf(name), before);  // same inode, same time stamp
    EXPECT_EQ(WorkingFileCount(), 0);
}

TEST_P(QdbUnchangedCloseTest, ChangeAfterReadsPacksAsAChangeRightAfterOpen) {
    const std::string other = dir.File("other.db");
    WriteBytes(other, bytes);
    // Item 7 shrinks from 3259 bytes to 7 and item 8 grows from 3296 to 3307, so contents both
    // smaller and larger than the old ones get packed.
    auto change = [](TQDB& db) {
        ASSERT_TRUE(db.LocateKey(SessionKey(7)));
        db.ChangeItem("shorter");
        ASSERT_TRUE(db.LocateKey(SessionKey(8)));
        db.ChangeItem(SessionContents(8) + " and longer");
        db.AddItem("new", "Notes_new");
        ASSERT_TRUE(db.LocateKey(SessionKey(9)));
        db.RenameItem("Notes_renamed");
        ASSERT_TRUE(db.LocateKey(SessionKey(10)));
        db.DeleteItem();
        db.WriteSettingString("Owner", "you");
    };
    {
        TQDB db;
        Open(db, name);
        // This call is the only difference between the two sessions.
        ReadEverything(db);
        change(db);
    }
    {
        TQDB db;
        Open(db, other);
        change(db);
    }
    const std::string packed = ReadBytes(name);
    // Without this check, two files that were both left unwritten would pass as equal.
    EXPECT_NE(packed, bytes);
    EXPECT_EQ(packed, ReadBytes(other));

    TQDB db;
    Open(db, name);
    // One item added and one deleted leave 300; the rename does not alter the count.
    EXPECT_EQ(db.Count(), kSessionItems);
    std::string contents;
    ASSERT_TRUE(db.LocateKey(SessionKey(8)));
    db.ReadItem(contents);
    EXPECT_EQ(contents, SessionContents(8) + " and longer");
    ASSERT_TRUE(db.LocateKey("Notes_renamed"));
    db.ReadItem(contents);
    EXPECT_EQ(contents, SessionContents(9));
    EXPECT_FALSE(db.LocateKey(SessionKey(10)));
    EXPECT_EQ(db.ReadSettingString("Owner"), "you");
}

INSTANTIATE_TEST_SUITE_P(Kinds, QdbUnchangedCloseTest, ::testing::ValuesIn(kSessionFileKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace store
