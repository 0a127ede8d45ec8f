// A database whose item entries stand in another order than this store's (byte order, as a
// program without a collator writes a case-sensitive file, or another locale's order) is read
// in full without a write, and takes the store's order with the first change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/qdb.h"
#include "tests/store/qdb_file_image.h"
#include "tests/store/qdb_session_files.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::BuildFileImage;
using store::testing::IdentityOf;
using store::testing::ImageEntry;
using store::testing::ParseFileImage;
using store::testing::ReadBytes;
using store::testing::TempDir;
using store::testing::WriteBytes;

struct ForeignOrder {
    const char* name;
    bool caseSensitive;
    std::vector<std::string> keysAsStored;  // item keys in the file's order
};

// The store's order (en_US, which the tests pin) puts these keys as a < B < ö < z, so the
// file must list them z, ö, B, a. Neither fixture does.
const std::vector<std::string> kStoreOrder = {"z", "\xc3\xb6", "B", "a"};

const ForeignOrder kForeignOrders[] = {
    // Descending bytes: 0xC3 > 'z' > 'a' > 'B'.
    {"CaseSensitiveInByteOrder", true, {"\xc3\xb6", "z", "a", "B"}},
    // Descending in an order that puts ö after z (as Swedish does).
    {"CaseInsensitiveInAnotherLocalesOrder", false, {"\xc3\xb6", "z", "B", "a"}},
};

std::string ContentsOf(const std::string& key) {
    return "text of " + key;
}

class QdbForeignOrderTest : public ::testing::TestWithParam<ForeignOrder> {
  protected:
    void SetUp() override {
        std::vector<ImageEntry> entries;
        if (GetParam().caseSensitive) entries.push_back({"QDBCaseSensitive", "\x01", 1});
        for (const std::string& key : GetParam().keysAsStored)
            entries.push_back({key, ContentsOf(key), 0});
        bytes = BuildFileImage(entries);
        WriteBytes(name, bytes);
        // A time stamp in the past, so that a rewrite within the same tick still shows.
        std::filesystem::last_write_time(
            name, std::filesystem::last_write_time(name) - std::chrono::hours(1));
    }

    TempDir dir;
    std::string name = dir.File("corrim.db");
    std::string bytes;
};

TEST_P(QdbForeignOrderTest, LookingLeavesTheFileAndTheFirstChangeWritesTheStoresOrder) {
    const auto before = IdentityOf(name);
    {
        TQDB db;
        db.SetFileName(name);
        std::vector<std::string> keys;
        db.ListKeys(keys);
        EXPECT_EQ(keys, std::vector<std::string>(kStoreOrder.rbegin(), kStoreOrder.rend()));
        for (const std::string& key : GetParam().keysAsStored) {
            ASSERT_TRUE(db.LocateKey(key)) << key;
            std::string contents;
            db.ReadItem(contents);
            EXPECT_EQ(contents, ContentsOf(key));
        }
        db.Close();
        EXPECT_TRUE(db.LastWrittenFileName().empty());
    }
    EXPECT_EQ(ReadBytes(name), bytes);
    EXPECT_EQ(IdentityOf(name), before);  // same inode, same time stamp

    {
        TQDB db;
        db.SetFileName(name);
        ASSERT_TRUE(db.LocateKey("B"));
        db.ChangeItem(ContentsOf("B") + " changed");
    }
    std::vector<std::string> written;
    for (const ImageEntry& e : ParseFileImage(ReadBytes(name)).entries) {
        if ((e.flags & 1) == 0) written.push_back(e.key);
    }
    EXPECT_EQ(written, kStoreOrder);
    TQDB db;
    db.SetFileName(name);
    for (const std::string& key : kStoreOrder) {
        ASSERT_TRUE(db.LocateKey(key)) << key;
        std::string contents;
        db.ReadItem(contents);
        EXPECT_EQ(contents, ContentsOf(key) + (key == "B" ? " changed" : "")) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, QdbForeignOrderTest, ::testing::ValuesIn(kForeignOrders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace store
