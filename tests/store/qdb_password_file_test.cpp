// Files with a password marker: the password is asked for at each open, checked against the
// stored verifier before anything is unpacked, used to write the file back, and forgotten at
// the close.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "store/qdb.h"
#include "store/sha1.h"
#include "tests/store/qdb_file_image.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::BuildFileImage;
using store::testing::FileImage;
using store::testing::ImageEntry;
using store::testing::ParseFileImage;
using store::testing::ReadBytes;
using store::testing::TempDir;
using store::testing::WorkingFileCount;
using store::testing::WriteBytes;

// Builds enciphered database images, opens them through TQDB with handlers that give a right,
// wrong or missing password, and judges the outcome both through the component and from the raw
// bytes on disk. The fixture writes a fresh two-item file for each test and keeps its bytes, so a
// refused open can be compared with what was there before. A handler has to be set before
// SetFileName, because that call is what asks for the password.
constexpr const char* kPassword = "open sesame";

class QdbPasswordFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The larger key is listed first, yet the current item after an open is Notes_a, as the
        // read of "first" further down shows.
        bytes = BuildFileImage({{"Notes_b", "second", 0}, {"Notes_a", "first", 0}}, kPassword);
        WriteBytes(name, bytes);
    }
    // Only locked.db is in the folder after SetUp, so a side file left there by a refused open
    // would raise the count from 1 to 2.
    int FilesInFolder() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) n += e.exists();
        return n;
    }

    TempDir dir;
    std::string name = dir.File("locked.db");
    std::string bytes;
};

struct Refusal {
    const char* name;
    std::function<void(TQDB&)> prepare;
};

class QdbPasswordRefusalTest : public QdbPasswordFileTest,
                               public ::testing::WithParamInterface<Refusal> {};

TEST_P(QdbPasswordRefusalTest, IsInvalidAndLeavesTheFileAsItWas) {
    // Taken before the component exists and compared while it is still alive, so a working file
    // left by the failed open shows before the destructor could remove it.
    const int workingBefore = WorkingFileCount();
    TQDB db;
    GetParam().prepare(db);
    try {
        db.SetFileName(name);
        FAIL() << "opened";
    } catch (const EQDBInvalidPW& e) {
        EXPECT_STREQ(e.what(), "The password you have provided is invalid");
    }
    EXPECT_TRUE(db.FileName().empty());
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(WorkingFileCount(), workingBefore);
    EXPECT_EQ(ReadBytes(name), bytes);
    EXPECT_EQ(FilesInFolder(), 1);
}

const Refusal kRefusals[] = {
    {"NoHandler", [](TQDB&) {}},
    {"WrongPassword", [](TQDB& db) { db.OnDemandPassword = [](std::string& p) { p = "sesame"; }; }},
    {"EmptyPassword", [](TQDB& db) { db.OnDemandPassword = [](std::string&) {}; }},
    {"PasswordInOtherCase",
     [](TQDB& db) { db.OnDemandPassword = [](std::string& p) { p = "OPEN SESAME"; }; }},
};

INSTANTIATE_TEST_SUITE_P(Refusals, QdbPasswordRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QdbPasswordFileTest, IsAskedAtEveryOpenAndForgottenAtClose) {
    TQDB db;
    // One answer for each SetFileName on the locked file: the first is refused, the second opens
    // it, the third reopens it after Close. A fourth request would make at() throw.
    std::vector<std::string> answers = {"wrong", kPassword, kPassword};
    int asked = 0;
    db.OnDemandPassword = [&](std::string& password) {
        EXPECT_TRUE(password.empty());  // nothing is remembered from an earlier open
        password = answers.at(asked++);
    };
    EXPECT_THROW(db.SetFileName(name), EQDBInvalidPW);
    db.SetFileName(name);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(db.Count(), 2);
    std::string contents;
    db.ReadItem(contents);
    EXPECT_EQ(contents, "first");
    db.AddItem("third", "Notes_c");
    db.Close();
    db.SetFileName(name);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(db.Count(), 3);
    db.Close();

    // A component that opens a plain file afterwards writes it plain.
    const std::string plain = dir.File("plain.db");
    db.SetFileName(plain);
    db.AddItem("x", "y");
    db.Close();
    EXPECT_FALSE(ParseFileImage(ReadBytes(plain)).hasPassword);
    EXPECT_EQ(asked, 3);
}

TEST_F(QdbPasswordFileTest, HeaderStoresTheDigestOfTheKeyNeverTheKey) {
    {
        // There is no Close here: the destructor writes the file back at the end of the block, so
        // the bytes may be read only after it.
        TQDB db;
        db.OnDemandPassword = [](std::string& p) { p = kPassword; };
        db.SetFileName(name);
        db.AddItem("more", "Notes_c");
    }
    const std::string written = ReadBytes(name);
    const FileImage image = ParseFileImage(written, kPassword);
    ASSERT_TRUE(image.hasPassword);
    const Sha1Digest key = Sha1Of(kPassword);
    const std::string keyBytes(key.begin(), key.end());
    // The key is the SHA-1 of the password; the verifier is the SHA-1 of those 20 key bytes, a
    // digest of a digest.
    const Sha1Digest ofKey = Sha1Of(keyBytes);
    EXPECT_EQ(image.verifier, std::string(ofKey.begin(), ofKey.end()));
    EXPECT_EQ(written.find(keyBytes), std::string::npos);
    EXPECT_EQ(written.find("more"), std::string::npos);  // the data section is enciphered
    ASSERT_EQ(image.entries.size(), 3u);
    EXPECT_EQ(image.entries[0].key, "Notes_c");
    EXPECT_EQ(image.entries[0].stored, "more");
}

// Only the first 255 bytes of what the handler gives are the password.
TEST_F(QdbPasswordFileTest, LongPasswordsAreCutTo255Bytes) {
    // The two-byte character fills bytes 255 and 256, so a cut at 255 would split it. The file
    // below is locked with the 254 letters alone: the half character is dropped too, not kept as a
    // stray byte.
    const std::string longPassword = std::string(254, 'p') + "\xc3\xa9" + "tail";
    WriteBytes(name, BuildFileImage({{"k", "v", 0}}, std::string(254, 'p')));
    TQDB db;
    db.OnDemandPassword = [&](std::string& p) { p = longPassword; };
    db.SetFileName(name);
    EXPECT_EQ(db.Count(), 1);
}

// The cipher restarts at every chunk of a section, so a data section longer than one chunk
// reads back only when cut exactly as its writer cut it.
TEST_F(QdbPasswordFileTest, SectionsLongerThanOneChunkReadBack) {
    std::string big(700000, '\0');
    // Gives 0, 131, 11 and so on, repeating only after 251 bytes. As 251 is odd, the pattern does
    // not line up with blocks of a power of two, and a shifted or repeated block would differ.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
    WriteBytes(name, BuildFileImage({{"big", big, 0}, {"after", "tail", 0}}, kPassword));
    TQDB db;
    db.OnDemandPassword = [](std::string& p) { p = kPassword; };
    db.SetFileName(name);
    ASSERT_TRUE(db.LocateKey("after"));
    std::string contents;
    db.ReadItem(contents);
    EXPECT_EQ(contents, "tail");
    ASSERT_TRUE(db.LocateKey("big"));
    db.ReadItem(contents);
    // Compared inside EXPECT_TRUE so that a failure does not print both 700000-byte strings.
    EXPECT_TRUE(contents == big);
}

}  // namespace
}  // namespace store
