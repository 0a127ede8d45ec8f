// Keys as bytes: a key ends at its first NUL wherever it comes in (the file ends keys with
// one), and keys that are not well-formed UTF-8 stay as distinct as their bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/key_order.h"
#include "store/qdb.h"
#include "tests/store/qdb_file_image.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::BuildFileImage;
using store::testing::TempDir;
using store::testing::WriteBytes;

const std::string kKeyWithNul("Notes_a\0tail", 12);

struct KeyEntry {
    const char* name;
    std::function<void(TQDB&)> enter;         // brings kKeyWithNul in
    std::function<void(TQDB&)> expectStored;  // after a reopen: stored under "Notes_a"
};

const KeyEntry kKeyEntries[] = {
    {"AddItem", [](TQDB& db) { db.AddItem("x", kKeyWithNul); },
     [](TQDB& db) {
         EXPECT_TRUE(db.LocateKey("Notes_a"));
         EXPECT_EQ(db.CurrentKey(), "Notes_a");
     }},
    {"RenameItem",
     [](TQDB& db) {
         db.AddItem("x", "Notes_b");
         db.RenameItem(kKeyWithNul);
     },
     [](TQDB& db) {
         EXPECT_TRUE(db.LocateKey("Notes_a"));
         EXPECT_FALSE(db.LocateKey("Notes_b"));
     }},
    {"WriteSettingString", [](TQDB& db) { db.WriteSettingString(kKeyWithNul, "v"); },
     [](TQDB& db) { EXPECT_EQ(db.ReadSettingString("Notes_a"), "v"); }},
    {"WriteSettingInt", [](TQDB& db) { db.WriteSettingInt(kKeyWithNul, 7); },
     [](TQDB& db) { EXPECT_EQ(db.ReadSettingInt("Notes_a"), 7); }},
    {"AddSetting", [](TQDB& db) { db.AddSetting("v", kKeyWithNul); },
     [](TQDB& db) { EXPECT_TRUE(db.SettingExists("Notes_a")); }},
};

class QdbKeyWithNulTest : public ::testing::TestWithParam<KeyEntry> {
  protected:
    TempDir dir;
    std::string name = dir.File("keys.db");
};

TEST_P(QdbKeyWithNulTest, IsCutAtTheNulAndTheFileOpensAgain) {
    {
        TQDB db;
        db.SetFileName(name);
        GetParam().enter(db);
        // Looked up with or without the tail, it is the same key.
        if (db.Count() > 0) EXPECT_TRUE(db.LocateKey(kKeyWithNul));
    }
    TQDB db;
    ASSERT_NO_THROW(db.SetFileName(name));
    GetParam().expectStored(db);
}

INSTANTIATE_TEST_SUITE_P(Entries, QdbKeyWithNulTest, ::testing::ValuesIn(kKeyEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// Two keys that differ only in bytes outside well-formed UTF-8.
const std::string kBadFE = "Notes_\xFE";
const std::string kBadFF = "Notes_\xFF";

TEST(KeyOrderBadBytesTest, EveryByteCounts) {
    for (bool caseSensitive : {false, true}) {
        const int r = CompareKeys(kBadFE, kBadFF, caseSensitive);
        EXPECT_NE(r, 0);
        EXPECT_EQ(CompareKeys(kBadFF, kBadFE, caseSensitive), -r);
        // Against a well-formed key the order holds both ways too.
        const std::string good = "Notes_\xEF\xBF\xBD";  // U+FFFD itself
        EXPECT_NE(CompareKeys(kBadFE, good, caseSensitive), 0);
        EXPECT_EQ(CompareKeys(good, kBadFE, caseSensitive),
                  -CompareKeys(kBadFE, good, caseSensitive));
    }
    // Letter case is still ignored around bad bytes.
    EXPECT_EQ(CompareKeys("notes_\xFE", kBadFE, false), 0);
    EXPECT_NE(CompareKeys("notes_\xFE", kBadFE, true), 0);
}

TEST(QdbBadBytesKeyTest, TwoSuchKeysAreTwoItems) {
    TempDir dir;
    const std::string name = dir.File("keys.db");
    {
        TQDB db;
        db.SetFileName(name);
        db.AddItem("fe", kBadFE);
        db.AddItem("ff", kBadFF);
        EXPECT_THROW(db.AddItem("again", "notes_\xFF"), EQDBIndexError);  // same key
        EXPECT_EQ(db.Count(), 2);
    }
    TQDB db;
    db.SetFileName(name);
    std::string contents;
    ASSERT_TRUE(db.LocateKey(kBadFF));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "ff");
    ASSERT_TRUE(db.LocateKey(kBadFE));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "fe");
}

TEST(QdbBadBytesKeyTest, FileHoldingBothOpens) {
    TempDir dir;
    const std::string name = dir.File("keys.db");
    // Written by another program, in either order.
    for (const bool feFirst : {true, false}) {
        WriteBytes(
            name,
            BuildFileImage(
                feFirst ? std::vector<testing::ImageEntry>{{kBadFE, "fe", 0}, {kBadFF, "ff", 0}}
                        : std::vector<testing::ImageEntry>{{kBadFF, "ff", 0}, {kBadFE, "fe", 0}}));
        TQDB db;
        ASSERT_NO_THROW(db.SetFileName(name));
        EXPECT_EQ(db.Count(), 2);
        std::string contents;
        ASSERT_TRUE(db.LocateKey(kBadFE));
        db.ReadItem(contents);
        EXPECT_EQ(contents, "fe");
    }
}

}  // namespace
}  // namespace store
