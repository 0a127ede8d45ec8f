// Items written plain, compressed and into a file with a password come back unchanged after
// a close and an open, and the file holds them in the form the layout prescribes.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/compression.h"
#include "store/qdb.h"
#include "tests/store/qdb_file_image.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::BuildFileImage;
using store::testing::FileImage;
using store::testing::ParseFileImage;
using store::testing::ReadBytes;
using store::testing::TempDir;
using store::testing::WorkingFileCount;
using store::testing::WriteBytes;

enum class Mode { kPlain, kCompressed, kPassword };

constexpr const char* kPassword = "Pässwort 1";

// Text that compresses, long enough to fill several compression blocks and, in a file with
// a password, more than one cipher chunk of the data section.
std::string LongText() {
    std::string text;
    for (int i = 0; text.size() < 600000; ++i) {
        text += "Line " + std::to_string(i * 7919 % 1000) + ": the quick brown fox\r\n";
    }
    return text;
}

struct Contents {
    const char* name;
    std::map<std::string, std::string> items;
};

const std::vector<Contents>& AllContents() {
    static const std::vector<Contents> all = {
        {"Empty", {}},
        {"OneItem", {{"Letters_Long letter", LongText()}}},
        {"KeyOf255Bytes", {{std::string(255, 'k'), "short"}, {"k", ""}}},
        {"NonAsciiKeys",
         {{"K\xc3\xbc"
           "che_Rezept",
           "Gr\xc3\xbc\xc3\x9f"
           "e"},
          {"\xc3\x89t\xc3\xa9_Plage", std::string("\0\x01\xff", 3)},
          {"\xe6\x97\xa5\xe6\x9c\xac_\xe3\x83\xa1\xe3\x83\xa2", "memo"},
          {"Zebra_z", std::string(40000, 'z')}}},
    };
    return all;
}

struct RoundTrip {
    Mode mode;
    std::size_t contents;  // position in AllContents()
};

std::string ModeName(Mode m) {
    switch (m) {
        case Mode::kPlain:
            return "Plain";
        case Mode::kCompressed:
            return "Compressed";
        case Mode::kPassword:
            return "Password";
    }
    return "";
}

class QdbRoundTripTest : public ::testing::TestWithParam<RoundTrip> {
  protected:
    Mode mode() const { return GetParam().mode; }
    const std::map<std::string, std::string>& items() const {
        return AllContents()[GetParam().contents].items;
    }

    // A component that knows the password (asked for only with a password marker).
    void Prepare(TQDB& db) {
        db.OnDemandPassword = [this](std::string& password) {
            ++asked;
            password = kPassword;
        };
    }

    TempDir dir;
    std::string name = dir.File("trip.db");
    int asked = 0;
};

TEST_P(QdbRoundTripTest, ItemsComeBackAndTheFileHoldsThemInTheirStoredForm) {
    if (mode() == Mode::kPassword) WriteBytes(name, BuildFileImage({}, kPassword));
    {
        TQDB db;
        Prepare(db);
        db.SetCompression(mode() == Mode::kCompressed);
        db.SetFileName(name);
        for (const auto& [key, contents] : items()) db.AddItem(contents, key);
        db.WriteSettingString("Owner", "me");
        db.Close();
    }
    EXPECT_EQ(asked, mode() == Mode::kPassword ? 1 : 0);

    // Read straight from the bytes: the stored form of every entry.
    const std::string written = ReadBytes(name);
    const FileImage image = ParseFileImage(written, kPassword);
    EXPECT_EQ(image.hasPassword, mode() == Mode::kPassword);
    ASSERT_EQ(image.entries.size(), items().size() + 1);
    EXPECT_EQ(image.entries[0].key, "Owner");
    EXPECT_EQ(image.entries[0].flags, 1);  // settings are never compressed
    for (std::size_t i = 1; i < image.entries.size(); ++i) {
        const auto& e = image.entries[i];
        ASSERT_EQ(items().count(e.key), 1u) << e.key;
        const std::string& contents = items().at(e.key);
        if (mode() == Mode::kCompressed) {
            EXPECT_EQ(e.flags, 2);
            EXPECT_EQ(ExpandStream(e.stored), contents);
            if (contents.size() > 1000) {
                EXPECT_LT(e.stored.size(), contents.size() / 4);
            }
        } else {
            EXPECT_EQ(e.flags, 0);
            EXPECT_EQ(e.stored, contents);
        }
    }

    // Read back through a component that does not compress: the flags decide.
    {
        TQDB db;
        Prepare(db);
        db.SetFileName(name);
        EXPECT_EQ(db.Count(), static_cast<int32_t>(items().size()));
        for (const auto& [key, contents] : items()) {
            ASSERT_TRUE(db.LocateKey(key)) << key;
            std::string read;
            db.ReadItem(read);
            EXPECT_EQ(read, contents) << key;
        }
        EXPECT_EQ(db.ReadSettingString("Owner"), "me");
        db.Close();
    }
    EXPECT_EQ(asked, mode() == Mode::kPassword ? 2 : 0);
    // Written back unchanged: same format, same bytes.
    EXPECT_EQ(ReadBytes(name), written);
    EXPECT_EQ(WorkingFileCount(), 0);
}

std::vector<RoundTrip> AllRoundTrips() {
    std::vector<RoundTrip> all;
    for (Mode m : {Mode::kPlain, Mode::kCompressed, Mode::kPassword}) {
        for (std::size_t c = 0; c < AllContents().size(); ++c) all.push_back({m, c});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(ModesAndContents, QdbRoundTripTest, ::testing::ValuesIn(AllRoundTrips()),
                         [](const auto& info) {
                             return ModeName(info.param.mode) +
                                    AllContents()[info.param.contents].name;
                         });

// One file with items of both kinds: each keeps the form it was last written in, whatever
// Compression says when it is read.
TEST(QdbMixedFileTest, EachItemFollowsItsOwnFlag) {
    TempDir dir;
    const std::string name = dir.File("mixed.db");
    const std::string text = LongText().substr(0, 70000);
    {
        TQDB db;
        db.SetFileName(name);
        db.SetCompression(true);
        db.AddItem(text, "a");
        db.AddItem("bee", "b");
        db.SetCompression(false);
        db.AddItem(text, "c");
        db.AddItem("dee", "d");
        ASSERT_TRUE(db.LocateKey("a"));
        db.ChangeItem(text + "!");  // now plain
        db.SetCompression(true);
        ASSERT_TRUE(db.LocateKey("d"));
        db.ChangeItem("dee, grown and compressed");  // now compressed
        db.WriteSettingInt("Version", 3);
        db.Close();
    }
    std::map<std::string, int32_t> flags;
    for (const auto& e : ParseFileImage(ReadBytes(name)).entries) flags[e.key] = e.flags;
    EXPECT_EQ(flags, (std::map<std::string, int32_t>{
                         {"Version", 1}, {"a", 0}, {"b", 2}, {"c", 0}, {"d", 2}}));

    const std::map<std::string, std::string> expected = {
        {"a", text + "!"}, {"b", "bee"}, {"c", text}, {"d", "dee, grown and compressed"}};
    for (bool compression : {false, true}) {
        TQDB db;
        db.SetCompression(compression);
        db.SetCacheSize(0);  // every read goes to the working data file
        db.SetFileName(name);
        db.MoveFirst();
        for (const auto& [key, contents] : expected) {
            EXPECT_EQ(db.CurrentKey(), key);
            std::string read;
            db.ReadItem(read);
            EXPECT_EQ(read, contents) << key << " compression " << compression;
            db.MoveNext();
        }
        EXPECT_EQ(db.ReadSettingInt("Version"), 3);
        db.SetSaveOnClose(false);
    }
}

// The cache holds contents as the caller gave them, never their stored form.
TEST(QdbMixedFileTest, CachedAndStoredReadsAgree) {
    TempDir dir;
    TQDB db;
    db.SetCompression(true);
    db.SetFileName(dir.File("cache.db"));
    const std::string text = LongText().substr(0, 5000);
    db.AddItem(text, "x");
    std::string first, second;
    db.ReadItem(first);  // from the cache filled by AddItem
    db.SetCacheSize(0);  // empties the cache
    db.ReadItem(second);
    EXPECT_EQ(first, text);
    EXPECT_EQ(second, text);
}

}  // namespace
}  // namespace store
