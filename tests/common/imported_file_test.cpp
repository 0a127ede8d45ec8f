#include "common/imported_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

namespace common {
namespace {

class ImportedFileTest : public ::testing::Test {
  protected:
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempDir dir;
    fileio::FileEnv& env = fileio::FileEnv::Default();
};

// What a file holds is stored as UTF-8 with every letter kept, whatever its encoding.
TEST_F(ImportedFileTest, TextIsStoredAsUtf8WithEveryLetterKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xC3\xA9 cr\xC3\xA8me", "caf\xC3\xA9 cr\xC3\xA8me\r\n"},
        {"caf\xE9 cr\xE8me", "caf\xC3\xA9 cr\xC3\xA8me\r\n"},
        {"\xC3\xA9t\xE9\n\x80", "\xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC\r\n"},
        {"a\xC2\xA0"
         "b\xE2\x80\xA8"
         "c",
         "a\xC2\xA0"
         "b\xE2\x80\xA8"
         "c\r\n"},
    };
    for (const auto& [bytes, text] : cases) {
        const std::optional<ImportedFile> file = ReadImportedFile(env, WriteFile("f.txt", bytes));
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->text, text) << testing::PrintToString(bytes);
    }
}

// A byte-order mark at the start says the encoding and is not stored: UTF-16 in either byte
// order is decoded, a UTF-8 mark is left out; one elsewhere is a character like any other.
TEST_F(ImportedFileTest, AByteOrderMarkSaysTheEncodingAndIsNotStored) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"\xFF\xFE"
         "c\0a\0f\0\xE9\0\r\0\n\0x\0=\x26"s,
         "caf\xC3\xA9\r\nx\xE2\x98\xBD\r\n"},
        {"\xFE\xFF\0c\0a\0f\0\xE9\0\n\0x\x26="s, "caf\xC3\xA9\r\nx\xE2\x98\xBD\r\n"},
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80\r\n"},
        {"\xFF\xFE"s, ""},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\nx",
         "caf\xC3\xA9\r\nx\r\n"},
        {"\xEF\xBB\xBF"
         "caf\xE9",
         "caf\xC3\xA9\r\n"},
        {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF\r\n"},
    };
    for (const auto& [bytes, text] : cases) {
        const std::optional<ImportedFile> file = ReadImportedFile(env, WriteFile("f.txt", bytes));
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->text, text) << testing::PrintToString(bytes);
    }
    // UTF-16 that does not decode, or holds a NUL, is no text file.
    for (const std::string& bytes : {"\xFF\xFE"
                                     "a"s,
                                     "\xFF\xFE\x00\xD8"s, "\xFE\xFF\0a\0\0"s}) {
        EXPECT_THROW(ReadImportedFile(env, WriteFile("f.txt", bytes)), ENotTextFile)
            << testing::PrintToString(bytes);
    }
}

TEST_F(ImportedFileTest, TheNameIsTheFileNameByTheNameRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"my_notes.txt", "my notes.txt"}, {"evil\n.secret", "evil .secret"},
        {"a\rb\tc.txt", "a b c.txt"},     {"a|b\\c.txt", "a b c.txt"},
        {"-rf.txt", "-rf.txt"},           {"caf\xE9.txt", "caf\xC3\xA9.txt"},
    };
    for (const auto& [fileName, name] : cases) {
        const std::optional<ImportedFile> file = ReadImportedFile(env, WriteFile(fileName, "x"));
        ASSERT_TRUE(file.has_value()) << testing::PrintToString(fileName);
        EXPECT_EQ(file->name, name) << testing::PrintToString(fileName);
    }
}

TEST_F(ImportedFileTest, RelativeEmptyAndMissingNamesArePassedOver) {
    WriteFile("here.txt", "x");
    EXPECT_FALSE(ReadImportedFile(env, "").has_value());
    EXPECT_FALSE(ReadImportedFile(env, "here.txt").has_value());
    EXPECT_FALSE(ReadImportedFile(env, dir.File("gone.txt")).has_value());
    EXPECT_FALSE(ReadImportedFile(env, dir.path()).has_value());
}

// A file with NUL bytes is named in the answer and the others are still taken.
TEST_F(ImportedFileTest, AFileWithNulBytesIsRefusedAndTheOthersAreTaken) {
    const std::vector<std::string> paths = {WriteFile("a.txt", "one"),
                                            WriteFile("b.bin", std::string("x\0y", 3)),
                                            WriteFile("c.txt", "three")};
    std::vector<std::string> taken;
    const std::string refused =
        ImportFiles(env, paths, [&](const ImportedFile& file) { taken.push_back(file.name); });
    EXPECT_EQ(taken, (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(refused, "The file \"" + paths[1] + "\" is not a text file; it was not imported.");
}

}  // namespace
}  // namespace common
