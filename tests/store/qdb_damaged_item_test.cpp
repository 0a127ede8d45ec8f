// A compressed item whose stored bytes are damaged is reported as a file that is not valid,
// naming the file; the other items, the component and the file itself are unharmed.
#include <gtest/gtest.h>

#include <string>

#include "store/qdb.h"
#include "tests/store/qdb_file_image.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::BuildFileImage;
using store::testing::Bytes;
using store::testing::ReadBytes;
using store::testing::TempDir;
using store::testing::WriteBytes;

struct Damage {
    const char* name;
    std::string stored;  // the stored form of the damaged item, flagged compressed
};

// A coded block of nine runs of 4095 bytes: more than one block may decode to.
std::string OverlongBlock() {
    std::string block = Bytes({0x40, 0xFF, 0x80});
    for (int i = 0; i < 9; ++i) block += Bytes({0, 0x0F, 0xEF, 'r'});
    return Bytes({static_cast<int>(block.size()), 0}) + block;
}

const Damage kDamages[] = {
    {"LengthCutOff", Bytes({0x05})},
    {"BlockCutOff", Bytes({0x10, 0x00, 0x40, 0x00, 0x00, 'a'})},
    {"BlockLongerThanAnyBlock", Bytes({0x02, 0x81}) + std::string(33026, 'x')},
    {"CopyFromBeforeTheStart", Bytes({0x05, 0x00, 0x40, 0x80, 0x00, 0x00, 0x13})},
    {"CodeItemPastTheBlockEnd", Bytes({0x05, 0x00, 0x40, 0x40, 0x00, 'a', 0x00})},
    {"DecodesPastOneBlock", OverlongBlock()},
};

class QdbDamagedItemTest : public ::testing::TestWithParam<Damage> {};

TEST_P(QdbDamagedItemTest, IsReportedAsNotValidAndNothingElseSuffers) {
    TempDir dir;
    const std::string name = dir.File("damaged.db");
    // Items in descending key order: "ok" stands after the damaged "bad" in key order.
    const std::string bytes = BuildFileImage(
        {{"ok", Bytes({0x04, 0x00, 0x80, 'y', 'e', 's'}), 2}, {"bad", GetParam().stored, 2}});
    WriteBytes(name, bytes);
    {
        TQDB db;
        db.SetFileName(name);
        ASSERT_TRUE(db.LocateKey("bad"));
        std::string target = "untouched";
        try {
            db.ReadItem(target);
            FAIL() << "read " << target.size() << " bytes";
        } catch (const EQDBIndexError& e) {
            EXPECT_EQ(std::string(e.what()), "The file " + name + " is not a valid QDB file");
        }
        EXPECT_EQ(target, "untouched");
        // Asking again gives the same answer: nothing half-read was cached.
        EXPECT_THROW(db.ReadItem(target), EQDBIndexError);
        ASSERT_TRUE(db.LocateKey("ok"));
        db.ReadItem(target);
        EXPECT_EQ(target, "yes");
        db.Close();
    }
    // The close keeps the damaged bytes as they were: the file is written back unchanged.
    EXPECT_EQ(ReadBytes(name), bytes);
}

INSTANTIATE_TEST_SUITE_P(Damages, QdbDamagedItemTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Two entries of a damaged file point at the same stored bytes. Changing one of them must not
// change the other, also when the new contents would fit in place.
TEST(QdbSharedBytesTest, ChangingOneItemLeavesTheOtherAsItWas) {
    TempDir dir;
    const std::string name = dir.File("shared.db");
    std::string bytes = BuildFileImage({{"b", "same", 0}, {"a", "", 0}});
    // Point "a" (offset 4, size 0) at b's bytes: offset 0, size 4.
    const std::size_t entryA = bytes.rfind(std::string("a\0", 2));
    bytes.replace(entryA + 2, 8, store::testing::Int32LE(0) + store::testing::Int32LE(4));
    WriteBytes(name, bytes);
    for (int round = 0; round < 2; ++round) {
        TQDB db;
        db.SetFileName(name);
        ASSERT_TRUE(db.LocateKey("a"));
        db.ChangeItem(round == 0 ? "AAAA" : "aa");
        ASSERT_TRUE(db.LocateKey("b"));
        std::string contents;
        db.ReadItem(contents);
        EXPECT_EQ(contents, "same");
    }
    TQDB db;
    db.SetFileName(name);
    std::string contents;
    ASSERT_TRUE(db.LocateKey("a"));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "aa");
    ASSERT_TRUE(db.LocateKey("b"));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "same");
}

}  // namespace
}  // namespace store
