// An open database reads its items where they lie in the file, through the descriptor it
// opened: another writer's replacement does not disturb it, and a file cut short on disk
// gives the store's error, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/qdb.h"
#include "store/qdb_password.h"
#include "tests/store/qdb_session_files.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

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

class QdbInPlaceReadTest : public ::testing::TestWithParam<SessionFileKind> {
  protected:
    void SetUp() override { WriteBytes(name, SessionFileBytes(GetParam())); }
    void Open(TQDB& db) {
        PrepareForKind(db, GetParam());
        db.SetFileName(name);
    }
    static std::string Read(TQDB& db, const std::string& key) {
        EXPECT_TRUE(db.LocateKey(key)) << key;
        std::string contents;
        db.ReadItem(contents);
        return contents;
    }

    TempDir dir;
    std::string name = dir.File("corrim.db");
};

TEST_P(QdbInPlaceReadTest, ReplacedFileIsStillReadAndAChangeGoesBesideIt) {
    TQDB mine;
    Open(mine);
    {
        TQDB theirs;  // another program changes every item and renames its file into place
        Open(theirs);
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

TEST_P(QdbInPlaceReadTest, FileCutShortOnDiskGivesTheStoresError) {
    TQDB db;
    Open(db);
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
    // The first change copies the data section, which is no longer there.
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

INSTANTIATE_TEST_SUITE_P(Kinds, QdbInPlaceReadTest, ::testing::ValuesIn(kSessionFileKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Any piece of a chunk, deciphered on its own, gives the bytes that deciphering the whole
// chunk gives: items are read without the rest of their chunk.
TEST(KeystreamPieceTest, EveryPieceMatchesTheWholeChunk) {
    const PasswordKey key = PasswordKey::OfPassword("pieces");
    for (const std::size_t chunk : {std::size_t{1024}, std::size_t{1027}, std::size_t{5003}}) {
        std::string whole(chunk, '\0');
        for (std::size_t i = 0; i < chunk; ++i) whole[i] = static_cast<char>(i * 31 + 7);
        std::string expected = whole;
        KeystreamXor(reinterpret_cast<uint8_t*>(expected.data()), chunk, key);
        for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4},
                                     chunk / 2 + 1, chunk - 5, chunk - 3, chunk - 1}) {
            for (const std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{6}, chunk}) {
                const std::size_t len = std::min(n, chunk - at);
                std::string piece = whole.substr(at, len);
                KeystreamXorAt(reinterpret_cast<uint8_t*>(piece.data()), len, key, at, chunk);
                EXPECT_EQ(piece, expected.substr(at, len)) << chunk << " " << at << " " << len;
            }
        }
    }
}

}  // namespace
}  // namespace store
