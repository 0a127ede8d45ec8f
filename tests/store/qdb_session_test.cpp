// A session over one database file, plain, compressed or protected: reading leaves the file
// exactly as it was, and a change packs the same file whatever was read before it. Items are
// read where they lie, through the descriptor the open took: another writer's replacement
// does not disturb them, and a file cut short on disk gives the store's error, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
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

class QdbSessionTest : public ::testing::TestWithParam<SessionFileKind> {
  protected:
    void SetUp() override {
        bytes = SessionFileBytes(GetParam());
        WriteBytes(name, bytes);
        // A time stamp in the past, so that a rewrite within the same tick still shows.
        std::filesystem::last_write_time(
            name, std::filesystem::last_write_time(name) - std::chrono::hours(1));
    }
    void Open(TQDB& db, const std::string& path) {
        PrepareForKind(db, GetParam());
        db.SetFileName(path);
    }
    // Lists the keys, walks a category by prefix and reads every item and the setting.
    void ReadEverything(TQDB& db) {
        std::vector<std::string> keys;
        db.ListKeys(keys);
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(kSessionItems));
        db.Rewind();
        int found = 0;
        while (db.LocateNextPrefix("notes_")) ++found;
        EXPECT_EQ(found, kSessionItems);
        db.MoveFirst();
        for (int i = 0; i < db.Count(); ++i) {
            std::string contents;
            db.ReadItem(contents);
            EXPECT_EQ(contents, SessionContents(i)) << db.CurrentKey();
            db.MoveNext();
        }
        EXPECT_EQ(db.ReadSettingString("Owner"), "me");
    }

    static std::string Read(TQDB& db, const std::string& key) {
        EXPECT_TRUE(db.LocateKey(key)) << key;
        std::string contents;
        db.ReadItem(contents);
        return contents;
    }

    TempDir dir;
    std::string name = dir.File("corrim.db");
    std::string bytes;
};

TEST_P(QdbSessionTest, ReadingSessionLeavesTheFileUntouched) {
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

TEST_P(QdbSessionTest, ChangeAfterReadsPacksAsAChangeRightAfterOpen) {
    const std::string other = dir.File("other.db");
    WriteBytes(other, bytes);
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
        ReadEverything(db);
        change(db);
    }
    {
        TQDB db;
        Open(db, other);
        change(db);
    }
    const std::string packed = ReadBytes(name);
    EXPECT_NE(packed, bytes);
    EXPECT_EQ(packed, ReadBytes(other));

    TQDB db;
    Open(db, name);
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

TEST_P(QdbSessionTest, ReplacedFileIsStillReadAndAChangeGoesBesideIt) {
    TQDB mine;
    Open(mine, name);
    {
        TQDB theirs;  // another program changes every item and renames its file into place
        Open(theirs, name);
        theirs.MoveFirst();
        for (int i = 0; i < theirs.Count(); ++i, theirs.MoveNext()) theirs.ChangeItem("theirs");
    }
    const std::string theirBytes = ReadBytes(name);
    for (int i = 0; i < kSessionItems; i += 7)
        EXPECT_EQ(Read(mine, SessionKey(i)), SessionContents(i));
    ASSERT_TRUE(mine.LocateKey(SessionKey(3)));
    mine.ChangeItem("mine");
    mine.Close();
    EXPECT_EQ(mine.LastWrittenFileName(), dir.File("1.corrim.db"));
    EXPECT_EQ(ReadBytes(name), theirBytes);

    TQDB check;
    PrepareForKind(check, GetParam());
    check.SetFileName(dir.File("1.corrim.db"));
    EXPECT_EQ(Read(check, SessionKey(3)), "mine");
    EXPECT_EQ(Read(check, SessionKey(4)), SessionContents(4));
}

TEST_P(QdbSessionTest, FileCutShortOnDiskGivesTheStoresError) {
    TQDB db;
    Open(db, name);
    const auto size = std::filesystem::file_size(name);
    ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(size / 2)), 0);
    const std::string invalid = "The file " + name + " is not a valid QDB file";
    // Item 0 lies at the end of the data section (the entries stand in descending order).
    try {
        Read(db, SessionKey(0));
        FAIL() << "read past the end of the file";
    } catch (const EQDBError& e) {
        EXPECT_EQ(std::string(e.what()), invalid);
    }
    // The first change finds that the data section, which the close copies, is gone.
    try {
        db.AddItem("new", "Notes_new");
        FAIL() << "changed a file cut short";
    } catch (const EQDBError& e) {
        EXPECT_EQ(std::string(e.what()), invalid);
    }
    EXPECT_EQ(WorkingFileCount(), 0);
    EXPECT_EQ(Read(db, SessionKey(kSessionItems - 1)), SessionContents(kSessionItems - 1));
    db.Close();
    EXPECT_EQ(std::filesystem::file_size(name), size / 2);  // nothing written
}

// A reader of many items' beginnings gets the first bytes of each and the whole size, read in
// place or expanded, and from the cache alike; a head past a file cut short is the same error.
// A reader of many items' beginnings gets the first bytes of each and the whole size, read in
// place, expanded, or from the working file after a change; a file cut short gives the error.
TEST_P(QdbSessionTest, ItemHeadsAreTheFirstBytesOfTheWholeContents) {
    TQDB db;
    Open(db, name);
    EXPECT_EQ(Read(db, SessionKey(3)), SessionContents(3));  // one of them cached
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{9}, std::numeric_limits<std::size_t>::max()}) {
        std::vector<int> visits(static_cast<std::size_t>(db.Count()));
        db.VisitItemHeads(limit, [&](int32_t position, std::string_view seen, int64_t size) {
            const std::string whole = SessionContents(position);
            ++visits[static_cast<std::size_t>(position)];
            EXPECT_EQ(size, static_cast<int64_t>(whole.size()));
            EXPECT_EQ(seen, whole.substr(0, limit)) << position;
        });
        EXPECT_EQ(visits, std::vector<int>(visits.size(), 1));
    }
    std::vector<int32_t> chosen;
    db.VisitItemHeads(
        4, [&](int32_t position, std::string_view, int64_t) { chosen.push_back(position); },
        [](int32_t position) { return position % 100 == 7; });
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<int32_t>{7, 107, 207}));
    db.Close();
    EXPECT_EQ(ReadBytes(name), bytes);

    // After a change the items come from the working data file.
    TQDB changed;
    Open(changed, name);
    changed.AddItem("fresh contents", "Notes_zz");
    int visited = 0;
    changed.VisitItemHeads(5, [&](int32_t position, std::string_view seen, int64_t size) {
        ++visited;
        if (position == kSessionItems) {
            EXPECT_EQ(seen, "fresh");
            EXPECT_EQ(size, 14);
        }
    });
    EXPECT_EQ(visited, kSessionItems + 1);
    changed.Close();
    WriteBytes(name, bytes);

    TQDB cut;
    Open(cut, name);
    ASSERT_EQ(::truncate(name.c_str(), 16), 0);
    EXPECT_THROW(cut.VisitItemHeads(4, [](int32_t, std::string_view, int64_t) {}), EQDBError);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QdbSessionTest, ::testing::ValuesIn(kSessionFileKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace store
