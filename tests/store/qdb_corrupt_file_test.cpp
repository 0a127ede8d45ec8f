// Damaged and foreign files are refused with the database's own messages, nothing is left
// behind, and the file itself is never touched.
#include <gtest/gtest.h>

#include <functional>

#include "store/qdb.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::Int32LE;
using store::testing::ReadBytes;
using store::testing::SmallFileBytes;
using store::testing::TempDir;
using store::testing::WorkingFileCount;
using store::testing::WriteBytes;

// Offsets into SmallFileBytes(): data section of 5 bytes at 8, index marker at 13, index
// length at 17, index (count, then entries S, b, a of 14 bytes each) at 21.
constexpr int kDataLength = 4;
// Follows from the data section: 8 + 5 = 13. A change to the contents in SmallFileBytes() moves
// this and the offsets after it.
constexpr int kIndexMarker = 13;
constexpr int kIndexLength = 17;
constexpr int kCount = 21;
constexpr int kEntryS = 25;
// An entry is a one-letter key with its nul, then three 32-bit fields: 2 + 4 + 4 + 4 = 14. The
// entries therefore start at 25, 39 and 53, and the file ends at 67.
constexpr int kEntryB = kEntryS + 14;
constexpr int kEntryA = kEntryB + 14;
// Counted from the start of the entry, and right only while the key is a single letter.
constexpr int kOffset = 2, kSize = 6, kFlags = 10;  // fields inside an entry

// Overwrites bytes without moving the rest, so the other offsets still hold and calls can be
// nested. The value must end inside the string, since replace would otherwise make it longer.
std::string Put(std::string bytes, int at, const std::string& value) {
    bytes.replace(at, value.size(), value);
    return bytes;
}

struct Tampering {
    const char* name;
    // Called in the test body, when kGood has already been initialised.
    std::function<std::string()> make;
    bool password = false;  // refused as a password error rather than as invalid
};

const std::string kGood = SmallFileBytes();

// Most rows spoil one field and leave the rest valid, so the refusal can be traced to that field.
// Several sit just over a limit: the index is 4 + 3 * 14 = 46 bytes long, so 47 is one too many,
// and a count of 4 asks for an entry that would start at the end of the file. 0x7fffffff is there
// for sums and products that would overflow 32 bits if a check were written carelessly. Literals
// holding a nul are given with their length, or the string would stop at it.
const Tampering kTamperings[] = {
    {"empty", [] { return std::string(); }},
    {"short marker", [] { return std::string("QD"); }},
    {"marker only", [] { return std::string("QDB\0", 4); }},
    {"no nul after marker", [] { return Put(kGood, 3, "X"); }},
    {"other marker", [] { return Put(kGood, 0, "QDC"); }},
    {"negative data length", [] { return Put(kGood, kDataLength, Int32LE(-1)); }},
    {"data past the end", [] { return Put(kGood, kDataLength, Int32LE(1000)); }},
    {"truncated in data", [] { return kGood.substr(0, 10); }},
    {"bad index marker", [] { return Put(kGood, kIndexMarker, "QIY"); }},
    {"index length 3", [] { return Put(kGood, kIndexLength, Int32LE(3)); }},
    {"negative index length", [] { return Put(kGood, kIndexLength, Int32LE(-5)); }},
    {"index past the end", [] { return Put(kGood, kIndexLength, Int32LE(47)); }},
    {"truncated index", [] { return kGood.substr(0, kGood.size() - 5); }},
    {"negative count", [] { return Put(kGood, kCount, Int32LE(-1)); }},
    {"count too big for the index", [] { return Put(kGood, kCount, Int32LE(4)); }},
    {"huge count", [] { return Put(kGood, kCount, Int32LE(0x7fffffff)); }},
    {"offset past data", [] { return Put(kGood, kEntryB + kOffset, Int32LE(5)); }},
    {"negative offset", [] { return Put(kGood, kEntryB + kOffset, Int32LE(-1)); }},
    {"negative size", [] { return Put(kGood, kEntryA + kOffset, Int32LE(0) + Int32LE(-1)); }},
    {"size past data", [] { return Put(kGood, kEntryB + kSize, Int32LE(5)); }},
    {"size overflowing", [] { return Put(kGood, kEntryB + kSize, Int32LE(0x7fffffff)); }},
    {"unknown flag", [] { return Put(kGood, kEntryB + kFlags, Int32LE(4)); }},
    {"duplicate item keys", [] { return Put(kGood, kEntryA, "b"); }},
    {"duplicate item keys in other case", [] { return Put(kGood, kEntryA, "B"); }},
    {"duplicate settings",
     [] { return Put(Put(kGood, kEntryB, "S"), kEntryB + kFlags, Int32LE(1)); }},
    {"key without end",
     [] {
         // The last entry's key runs to the end of the section.
         std::string bytes = kGood.substr(0, kEntryA) + std::string(14, 'z');
         // 53 + 14 = 67 bytes, the same size as before, so the index length still fits and only
         // the missing nul is wrong.
         return bytes;
     }},
    {"password marker",
     [] { return Put(kGood, 4, std::string("QPW\0", 4) + std::string(20, '\7')); }, true},
};

class QdbCorruptFileTest : public ::testing::TestWithParam<Tampering> {};

TEST_P(QdbCorruptFileTest, IsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::string name = dir.File("corrim.db");
    const std::string bytes = GetParam().make();
    WriteBytes(name, bytes);
    // Taken before the open, so the later comparison counts only what this open left behind.
    const int workingBefore = WorkingFileCount();
    TQDB db;
    int asked = 0;
    db.OnDemandPassword = [&](std::string& password) {
        ++asked;
        password = "guess";
    };
    try {
        db.SetFileName(name);
        // FAIL() records the failure and returns from the test, so neither handler below sees it.
        FAIL() << "opened";
    } catch (const EQDBInvalidPW& e) {
        EXPECT_TRUE(GetParam().password);
        EXPECT_EQ(std::string(e.what()), "The password you have provided is invalid");
        // One wrong guess ends the open; the handler is not asked again.
        EXPECT_EQ(asked, 1);
    } catch (const EQDBError& e) {
        EXPECT_FALSE(GetParam().password);
        EXPECT_EQ(std::string(e.what()), "The file " + name + " is not a valid QDB file");
    }
    EXPECT_TRUE(db.FileName().empty());
    EXPECT_FALSE(db.FileAssigned());
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(WorkingFileCount(), workingBefore);
    EXPECT_EQ(ReadBytes(name), bytes);
    // The component is usable afterwards.
    db.SetFileName(dir.File("fresh.db"));
    db.AddItem("x", "y");
    EXPECT_EQ(db.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tamperings, QdbCorruptFileTest, ::testing::ValuesIn(kTamperings),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores here, so "short
                             // marker" becomes "short_marker". Two names that differ only in
                             // punctuation would collide.
                             std::string n = info.param.name;
                             for (char& c : n) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return n;
                         });

TEST(QdbForeignFileTest, PasswordFileWithoutHandlerIsRefused) {
    TempDir dir;
    const std::string name = dir.File("locked.db");
    // Replaces bytes 4 to 27, over the data length and into the index, so what follows the
    // password marker no longer reads as a plain file.
    WriteBytes(name, Put(kGood, 4, std::string("QPW\0", 4) + std::string(20, '\7')));
    TQDB db;
    EXPECT_THROW(db.SetFileName(name), EQDBInvalidPW);
}

TEST(QdbForeignFileTest, ItemsInAscendingOrderAreSortedNotTrusted) {
    TempDir dir;
    const std::string name = dir.File("ascending.db");
    // Swap the two item entries (b and a have the same length).
    std::string bytes = kGood;
    // The whole entry is copied, offset and size included, so each key still points at its own
    // contents after the swap. Both copies are made before either is overwritten.
    const std::string b = bytes.substr(kEntryB, 14);
    const std::string a = bytes.substr(kEntryA, 14);
    bytes = Put(Put(bytes, kEntryB, a), kEntryA, b);
    WriteBytes(name, bytes);
    TQDB db;
    db.SetFileName(name);
    // Two, not three: S is a setting and is not counted as an item.
    ASSERT_EQ(db.Count(), 2);
    EXPECT_EQ(db.KeyAt(0), "a");
    EXPECT_EQ(db.KeyAt(1), "b");
    // Finds "b" although the case differs. Reading "22" then shows that sorting kept key and
    // contents together.
    ASSERT_TRUE(db.LocateKey("B"));
    std::string contents;
    db.ReadItem(contents);
    EXPECT_EQ(contents, "22");
}

TEST(QdbForeignFileTest, BytesAfterTheIndexAreIgnored) {
    TempDir dir;
    const std::string name = dir.File("tail.db");
    // The lengths stored in the file say where the index ends, so the extra text lies outside it.
    WriteBytes(name, kGood + "trailing garbage");
    TQDB db;
    db.SetFileName(name);
    EXPECT_EQ(db.Count(), 2);
}

TEST(QdbForeignFileTest, CompressedItemCannotBeReadYet) {
    TempDir dir;
    const std::string name = dir.File("packed.db");
    // Flag 2 marks b as compressed while its stored bytes stay the plain "22". The open accepts
    // this; the error comes when the item is read.
    WriteBytes(name, Put(kGood, kEntryB + kFlags, Int32LE(2)));
    TQDB db;
    db.SetFileName(name);
    ASSERT_TRUE(db.LocateKey("b"));
    std::string contents = "untouched";
    try {
        db.ReadItem(contents);
        FAIL() << "read";
    } catch (const EQDBIndexError& e) {
        EXPECT_EQ(std::string(e.what()), "The file " + name + " is not a valid QDB file");
    }
    // A failed read must leave the caller's string alone, and the other item must still be
    // readable.
    EXPECT_EQ(contents, "untouched");
    ASSERT_TRUE(db.LocateKey("a"));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "1");
}

}  // namespace
}  // namespace store
