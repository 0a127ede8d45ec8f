// Setting items: a key space of their own beside the items.
#include <gtest/gtest.h>

#include "store/qdb.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::TempDir;

// Each test gets a fresh temporary folder and one TQDB already opened on a file name in it, so
// settings start out empty. The tests write settings through the typed calls or as raw bytes and
// read them back, some after Reopen, which makes the values come from the file instead of the open
// session. Items appear where the two key spaces must stay apart or where a setting governs how
// item keys compare.
class QdbSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { db.SetFileName(name); }
    void Reopen() {
        db.Close();
        db.SetFileName(name);
    }

    // The order of these fields matters: name is built from dir, and db is destroyed first, so its
    // closing still finds the folder.
    TempDir dir;
    std::string name = dir.File("settings.db");
    TQDB db;
};

TEST_F(QdbSettingsTest, TextSettingStoresItsNulAndReadsBack) {
    db.WriteSettingString("Name", "abc");
    ASSERT_TRUE(db.SettingExists("NAME"));  // settings never mind letter case
    EXPECT_EQ(db.SettingSize(), 4);
    EXPECT_EQ(db.ReadSetting(), std::string("abc\0", 4));
    EXPECT_EQ(db.ReadSettingString("name"), "abc");
    // Four stored bytes read as an integer whatever they hold; any other size gives 0.
    EXPECT_EQ(db.ReadSettingInt("name"), 0x00636261);
    db.WriteSettingString("short", "ab");
    // Two letters and the NUL make three bytes, not four.
    EXPECT_EQ(db.ReadSettingInt("short"), 0);
    EXPECT_FALSE(db.ReadSettingBool("name"));
    EXPECT_EQ(db.Count(), 0);  // settings are not items
}

TEST_F(QdbSettingsTest, IntegerSettingSurvivesReopenAndGrows) {
    db.WriteSettingInt("n", -123456);
    db.WriteSettingString("t", "x");
    Reopen();
    EXPECT_EQ(db.ReadSettingInt("n"), -123456);
    // The integer keeps its four bytes while the text grows from 2 bytes to 26, NUL included.
    db.WriteSettingInt("n", 7);
    db.WriteSettingString("t", "a longer text than before");
    Reopen();
    EXPECT_EQ(db.ReadSettingInt("n"), 7);
    EXPECT_EQ(db.ReadSettingString("t"), "a longer text than before");
}

TEST_F(QdbSettingsTest, BooleanIsTrueOnlyForOneByteOfOne) {
    db.AddSetting(std::string(1, '\1'), "yes");
    db.AddSetting(std::string(1, '\2'), "two");
    // The first byte is 1, but the size of two already rules out true.
    db.AddSetting(std::string("\1\0", 2), "long");
    EXPECT_TRUE(db.ReadSettingBool("yes"));
    EXPECT_FALSE(db.ReadSettingBool("two"));
    EXPECT_FALSE(db.ReadSettingBool("long"));
}

TEST_F(QdbSettingsTest, MissingKeyIsABadKey) {
    try {
        db.ReadSettingBool("nope");
        FAIL() << "read";
    } catch (const EQDBBadKey& e) {
        EXPECT_EQ(std::string(e.what()), "The key 'nope' does not exist");
    }
    EXPECT_THROW(db.ReadSettingInt("nope"), EQDBBadKey);
    EXPECT_THROW(db.ReadSettingString("nope"), EQDBBadKey);
}

TEST_F(QdbSettingsTest, DuplicateSettingIsRefused) {
    db.AddSetting("1", "k");
    EXPECT_THROW(db.AddSetting("2", "K"), EQDBIndexError);
    // The refused add left the first value alone, and text stored without a NUL is read whole.
    EXPECT_EQ(db.ReadSettingString("k"), "1");
}

TEST_F(QdbSettingsTest, NoSettingsIsNoData) {
    EXPECT_THROW(db.SettingSize(), EQDBNoData);
    EXPECT_THROW(db.ReadSetting(), EQDBNoData);
    EXPECT_THROW(db.ChangeSetting("x"), EQDBNoData);
}

TEST_F(QdbSettingsTest, SettingsNeedNoFileToBeAskedFor) {
    TQDB none;
    EXPECT_FALSE(none.SettingExists("anything"));
}

TEST_F(QdbSettingsTest, CaseSensitiveSettingMakesItemKeysCaseSensitive) {
    db.AddSetting(std::string(1, '\1'), "QDBCaseSensitive");
    db.AddItem("lower", "key");
    EXPECT_THROW(db.AddItem("upper", "KEY"), EQDBIndexError);  // not yet: read at open
    Reopen();
    db.AddItem("upper", "KEY");
    EXPECT_EQ(db.Count(), 2);
    ASSERT_TRUE(db.LocateKey("KEY"));
    std::string contents;
    db.ReadItem(contents);
    EXPECT_EQ(contents, "upper");
    db.Rewind();
    EXPECT_TRUE(db.LocateNextPrefix("KE"));
    EXPECT_EQ(db.CurrentKey(), "KEY");
    // Only "KEY" begins with "KE" now; "key" no longer matches.
    EXPECT_FALSE(db.LocateNextPrefix("KE"));
    Reopen();  // written in case-sensitive order, read back the same
    EXPECT_EQ(db.Count(), 2);
    EXPECT_TRUE(db.LocateKey("key"));
    EXPECT_EQ(db.CurrentKey(), "key");
}

}  // namespace
}  // namespace store
