// Saving builds the new file from the old file's unchanged ranges and the few bytes a change
// wrote, in one pass: the working file holds only what was written, the close copies the rest
// inside the kernel, and the file comes out byte for byte as the layout says (a file with a
// password too). Faults while the new file is built leave the old one as it was; dead bytes
// are dropped once they outweigh half the live ones.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/qdb.h"
#include "store/qdb_password.h"
#include "tests/fileio/fault_injection_env.h"
#include "tests/store/qdb_file_image.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using fileio::FaultInjectionEnv;
using store::testing::BuildFileFromSections;
using store::testing::FileImage;
using store::testing::MessageLike;
using store::testing::ParseFileImage;
using store::testing::PlacedEntry;
using store::testing::ReadBytes;
using store::testing::TempDir;
using store::testing::WorkingFileCount;
using store::testing::WriteBytes;

constexpr int kItems = 40;
constexpr int32_t kItemSize = 60000;  // 40 of them span several cipher chunks of 512 KiB
constexpr const char* kPassword = "open sesame";

std::string Key(int i) {
    char key[32];
    std::snprintf(key, sizeof key, "Notes_doc %04d", i);
    return key;
}

std::string Contents(int i, std::size_t size = kItemSize) {
    std::string text;
    for (int n = 0; text.size() < size; ++n) {
        text += "item " + std::to_string(i) + " line " + std::to_string(n) + "\r\n";
    }
    text.resize(size);
    return text;
}

// Size of the working file of this process's one open database.
int64_t WorkingFileSize() {
    for (const auto& e : std::filesystem::directory_iterator(PrivateTempFolder())) {
        if (e.path().filename().string().rfind("QDB", 0) == 0) {
            return static_cast<int64_t>(e.file_size());
        }
    }
    return -1;
}

// A database of a setting and kItems items laid out as a close writes them, and a session of
// changes over it whose outcome is worked out here from the layout alone.
class PackedDatabase {
  public:
    explicit PackedDatabase(bool withPassword) : withPassword_(withPassword) {
        data.assign("me\0", 3);
        std::vector<PlacedEntry> entries = {{"Owner", 0, 3, 1}};
        for (int i = kItems - 1; i >= 0; --i) {  // items in descending key order
            offsets[i] = static_cast<int32_t>(data.size());
            entries.push_back({Key(i), offsets[i], kItemSize, 0});
            data += Contents(i);
        }
        WriteBytes(name, Build(data, entries));
    }

    std::string Build(const std::string& section, const std::vector<PlacedEntry>& index) const {
        return BuildFileFromSections(
            section, index, withPassword_ ? std::optional<std::string>(kPassword) : std::nullopt);
    }
    void Open(TQDB& db) {
        if (withPassword_) db.OnDemandPassword = [](std::string& p) { p = kPassword; };
        db.SetFileName(name);
    }

    // Shrinks item 20 in place, grows item 5 (it moves to the end), adds an item, deletes
    // item 30 and renames item 10.
    void Change(TQDB& db) {
        ASSERT_TRUE(db.LocateKey(Key(20)));
        db.ChangeItem(kShort);
        ASSERT_TRUE(db.LocateKey(Key(5)));
        db.ChangeItem(Grown());
        db.AddItem(kAdded, "Notes_new");
        ASSERT_TRUE(db.LocateKey(Key(30)));
        db.DeleteItem();
        ASSERT_TRUE(db.LocateKey(Key(10)));
        db.RenameItem("Notes_renamed");
    }
    static std::string Grown() { return Contents(5) + Contents(55, 5000); }

    // The file those changes give, by the layout: the short contents over the old ones, the
    // grown and the added contents at the end, the old bytes left dead.
    std::string Expected() const {
        std::string section = data;
        section.replace(static_cast<std::size_t>(offsets.at(20)), kShort.size(), kShort);
        const auto grownAt = static_cast<int32_t>(section.size());
        section += Grown();
        const auto addedAt = static_cast<int32_t>(section.size());
        section += kAdded;
        std::vector<PlacedEntry> index = {{"Owner", 0, 3, 1},
                                          {"Notes_renamed", offsets.at(10), kItemSize, 0},
                                          {"Notes_new", addedAt, int32_t(kAdded.size()), 0}};
        for (int i = kItems - 1; i >= 0; --i) {
            if (i == 30 || i == 10) continue;
            if (i == 20) {
                index.push_back({Key(i), offsets.at(i), int32_t(kShort.size()), 0});
            } else if (i == 5) {
                index.push_back({Key(i), grownAt, int32_t(Grown().size()), 0});
            } else {
                index.push_back({Key(i), offsets.at(i), kItemSize, 0});
            }
        }
        return Build(section, index);
    }

    const std::string kShort = Contents(77, 1000);
    const std::string kAdded = Contents(88, 7000);
    TempDir dir;
    std::string name = dir.File("corrim.db");
    std::string data;  // the data section in clear
    std::map<int, int32_t> offsets;
    FaultInjectionEnv env;

  private:
    bool withPassword_;
};

class QdbPackTest : public ::testing::TestWithParam<bool>,  // true: with a password
                    public PackedDatabase {
  protected:
    QdbPackTest() : PackedDatabase(GetParam()) {}
};

TEST_P(QdbPackTest, ChangeWritesOnlyItsBytesAndTheCloseCopiesTheRestInOnePass) {
    TQDB db(env);
    Open(db);
    Change(db);
    // The working file took the changed contents and nothing of the file.
    EXPECT_EQ(WorkingFileSize(),
              static_cast<int64_t>(kShort.size() + Grown().size() + kAdded.size()));
    env.Reset();
    db.Close();
    EXPECT_EQ(ReadBytes(name), Expected());
    EXPECT_EQ(WorkingFileCount(), 0);
    if (!GetParam()) {
        // Only the header, the markers and the index pass through the program: the old data
        // section is copied in one piece, the shrunk item over it and the rest after it.
        EXPECT_LT(env.BytesWritten(), 4096);
        EXPECT_EQ(env.BytesCopied(), static_cast<int64_t>(data.size() + kShort.size() +
                                                          Grown().size() + kAdded.size()));
    } else {
        // Whole cipher chunks that nothing touched are copied as they lie; the chunk with
        // the shrunk item, the old file's last chunk and the new ones are enciphered anew.
        EXPECT_GE(env.BytesCopied(), 3 * 524288);
        EXPECT_LE(env.BytesWritten(), 3 * 524288 + 4096);
    }
}

TEST_P(QdbPackTest, ReadsAfterChangesSeeEachByteWhereItLies) {
    TQDB db;
    Open(db);
    Change(db);
    db.SetCacheSize(0);  // every read from the file or the working file
    auto read = [&db](const std::string& key) {
        EXPECT_TRUE(db.LocateKey(key)) << key;
        std::string contents;
        db.ReadItem(contents);
        return contents;
    };
    EXPECT_EQ(read(Key(20)), kShort);
    EXPECT_EQ(read(Key(5)), Grown());
    EXPECT_EQ(read("Notes_new"), kAdded);
    EXPECT_EQ(read("Notes_renamed"), Contents(10));
    EXPECT_EQ(read(Key(21)), Contents(21));
    int visited = 0;
    db.VisitItemHeads(30, [&](int32_t position, std::string_view head, int64_t size) {
        ++visited;
        const std::string whole = read(db.KeyAt(position));
        EXPECT_EQ(head, whole.substr(0, 30));
        EXPECT_EQ(size, static_cast<int64_t>(whole.size()));
    });
    EXPECT_EQ(visited, kItems);
    // A compaction moves only the working file's bytes; the file's ranges follow at the close.
    db.CompactData();
    EXPECT_EQ(read(Key(20)), kShort);
    EXPECT_EQ(read(Key(5)), Grown());
    db.Close();
    // Read straight from the bytes: the data section holds the live bytes only.
    const std::string bytes = ReadBytes(name);
    const FileImage image = ParseFileImage(bytes, kPassword);
    ASSERT_EQ(image.entries.size(), static_cast<std::size_t>(kItems + 1));
    int64_t stored = 0;
    for (const auto& e : image.entries) stored += static_cast<int64_t>(e.stored.size());
    EXPECT_EQ(stored, 3 + int64_t{kItemSize} * (kItems - 3) +
                          int64_t(kShort.size() + Grown().size() + kAdded.size()));
    EXPECT_EQ(store::testing::Int32At(bytes, GetParam() ? 28 : 4), stored);
    EXPECT_EQ(image.entries[1].key, "Notes_renamed");
    EXPECT_EQ(image.entries[1].stored, Contents(10));
    TQDB check;
    Open(check);
    EXPECT_EQ(check.Count(), kItems);
    ASSERT_TRUE(check.LocateKey(Key(5)));
    std::string contents;
    check.ReadItem(contents);
    EXPECT_EQ(contents, Grown());
}

// Another program that takes no lock renames its own file over the database while the new
// one is being built: the close still sees it, right before its rename, and goes beside it.
TEST_P(QdbPackTest, FileReplacedWhileTheNewOneIsBuiltIsKept) {
    const std::string theirs = dir.File("theirs.db");
    const std::string theirBytes = Build("", {});
    env.BeforeSyncOf("/QDD", [&] {
        WriteBytes(theirs, theirBytes);
        std::filesystem::rename(theirs, name);
    });
    TQDB db(env);
    Open(db);
    Change(db);
    db.Close();
    EXPECT_EQ(db.LastWrittenFileName(), dir.File("1.corrim.db"));
    EXPECT_EQ(ReadBytes(name), theirBytes);
    std::string ours = ReadBytes(dir.File("1.corrim.db"));
    EXPECT_TRUE(ours == Expected());
}

INSTANTIATE_TEST_SUITE_P(Files, QdbPackTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Protected" : "Plain"; });

// ---- Faults while the new file is built

struct CopyFault {
    const char* name;
    void (*inject)(FaultInjectionEnv&, int64_t oldData);
    const char* message;  // empty: the close succeeds all the same
};

const CopyFault kCopyFaults[] = {
    {"CopyFails", [](FaultInjectionEnv& e, int64_t) { e.FailCopies(true); },
     "The drive you are trying to access is not ready"},
    {"CopyRefused", [](FaultInjectionEnv& e, int64_t) { e.FailCopies(true, EPERM); },
     "Cannot open file %s: Operation not permitted"},
    {"ShortCopies", [](FaultInjectionEnv& e, int64_t) { e.ShortCopies(4093); }, ""},
    {"SourceEndsEarly", [](FaultInjectionEnv& e, int64_t) { e.EndCopiesAfterBytes(100000); },
     "The file %s is not a valid QDB file"},
    // The header and the file's data section go in, then the disk is full.
    {"DiskFullBetweenRanges",
     [](FaultInjectionEnv& e, int64_t oldData) { e.FailWriteAfterBytes(8 + oldData); },
     "The drive is full: %d/* could not be written"},
    {"DiskFullInsideARange",
     [](FaultInjectionEnv& e, int64_t oldData) { e.FailWriteAfterBytes(8 + oldData / 2); },
     "The drive is full: %d/* could not be written"},
};

// On a plain file, where every range is a copy; a file with a password copies only the whole
// chunks that nothing touched and is built otherwise as before.
class QdbCopyFaultTest : public ::testing::TestWithParam<CopyFault>, public PackedDatabase {
  protected:
    QdbCopyFaultTest() : PackedDatabase(false) {}
    // Names in the database's folder other than the database itself.
    int StrayFiles() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            if (e.path().string() != name) ++n;
        }
        return n;
    }
};

TEST_P(QdbCopyFaultTest, OldFileStaysAsItWasAndTheNextSaveSucceeds) {
    const std::string before = ReadBytes(name);
    TQDB db(env);
    Open(db);
    Change(db);
    GetParam().inject(env, static_cast<int64_t>(data.size()));
    const std::string message = GetParam().message;
    if (message.empty()) {
        db.Close();
        EXPECT_GT(env.Copies(), 100);  // every short copy was followed by another
        EXPECT_TRUE(ReadBytes(name) == Expected());
        return;
    }
    try {
        db.Close();
        FAIL() << "closed";
    } catch (const EQDBError& e) {
        EXPECT_THAT(std::string(e.what()), MessageLike(message, name));
    }
    EXPECT_EQ(ReadBytes(name), before);
    EXPECT_EQ(StrayFiles(), 0);  // no half-built file left beside it
    EXPECT_EQ(db.FileName(), name);
    env.Reset();
    db.Close();
    EXPECT_TRUE(ReadBytes(name) == Expected());
    EXPECT_EQ(WorkingFileCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, QdbCopyFaultTest, ::testing::ValuesIn(kCopyFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Dead bytes

// A large document that grows a little at every save, as typing does: each save moves it to
// the end of the data section and leaves its old bytes dead, and the close drops them before
// they outweigh half the live bytes.
class QdbGrowingDocumentTest : public ::testing::TestWithParam<bool> {};

TEST_P(QdbGrowingDocumentTest, FileStaysWithinTwiceItsLiveBytesAndTheTextReadsBack) {
    TempDir dir;
    const std::string name = dir.File("corrim.db");
    const std::optional<std::string> password =
        GetParam() ? std::optional<std::string>(kPassword) : std::nullopt;
    WriteBytes(name, BuildFileFromSections("", {}, password));
    auto open = [&](TQDB& db) {
        if (password) db.OnDemandPassword = [](std::string& p) { p = kPassword; };
        db.SetFileName(name);
    };
    {
        TQDB db;
        open(db);
        db.AddItem("a small neighbour", "Notes_a");
        db.WriteSettingString("Owner", "me");
    }
    std::string text = Contents(1, 300000);
    bool compacted = false;
    for (int save = 1; save <= 20; ++save) {
        text += Contents(save, 1000);  // a thousand more bytes typed
        TQDB db;
        open(db);
        if (db.LocateKey("Notes_big")) {
            db.ChangeItem(text);
        } else {
            db.AddItem(text, "Notes_big");
        }
        db.Close();
        const auto live = static_cast<std::uintmax_t>(text.size() + 17 + 3);
        const std::uintmax_t size = std::filesystem::file_size(name);
        EXPECT_LE(size, 2 * live) << "save " << save;
        compacted = compacted || size < live + text.size() / 2;
    }
    EXPECT_TRUE(compacted);
    // Read back through the component and straight from the bytes.
    TQDB db;
    open(db);
    std::string contents;
    ASSERT_TRUE(db.LocateKey("Notes_big"));
    db.ReadItem(contents);
    EXPECT_TRUE(contents == text);
    ASSERT_TRUE(db.LocateKey("Notes_a"));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "a small neighbour");
    EXPECT_EQ(db.ReadSettingString("Owner"), "me");
    const FileImage image = ParseFileImage(ReadBytes(name), kPassword);
    ASSERT_EQ(image.entries.size(), 3u);
    EXPECT_EQ(image.entries[0].stored, std::string("me\0", 2 + 1));
    EXPECT_TRUE(image.entries[1].stored == text);
    EXPECT_EQ(image.entries[2].stored, "a small neighbour");
}

INSTANTIATE_TEST_SUITE_P(Files, QdbGrowingDocumentTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Protected" : "Plain"; });

}  // namespace
}  // namespace store
