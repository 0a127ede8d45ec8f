#include "common/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace common {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class IniFileTest : public ::testing::Test {
  protected:
    TempDir dir_;
    std::string path_ = dir_.File("CV.INI");
    IniFile ini_{path_};
};

// ---- reads --------------------------------------------------------------------------------

const char* const kSample =
    "; written by hand\r\n"
    "[Fonts]\r\n"
    "Name = Courier New \r\n"
    "Size=10\r\n"
    "WindowColor=0x00FF00\r\n"
    "FontColor=-1\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Empty=\r\n"
    "Word=twelve\r\n"
    "Trailing=12x\r\n"
    "Huge=99999999999\r\n"
    "HexOnly=0x\r\n"
    "BadHex=0xZZ\r\n"
    "Wide=0xFFFFFFFF\r\n"
    "Size=99\r\n"
    "\r\n"
    "[defaults]\r\n"
    "ShowHints=0\r\n"
    "Gutter=2\r\n"
    "Sounds=yes\r\n"
    "junk line without equals\r\n"
    "[Popup]\r\n"
    "Top=5\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    enum { kString, kInteger, kBool } kind;
    const char* defaultValue;
    const char* expected;
};

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsValueOrDefault) {
    Put(path_, kSample);
    const ReadCase& c = GetParam();
    switch (c.kind) {
        case ReadCase::kString:
            EXPECT_EQ(ini_.ReadString(c.section, c.key, c.defaultValue), c.expected);
            break;
        case ReadCase::kInteger:
            EXPECT_EQ(ini_.ReadInteger(c.section, c.key, std::stoi(c.defaultValue)),
                      std::stoi(c.expected));
            break;
        case ReadCase::kBool:
            EXPECT_EQ(ini_.ReadBool(c.section, c.key, std::string(c.defaultValue) == "1"),
                      std::string(c.expected) == "1");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IniReadTest,
                         ::testing::Values(
                             // Blanks around names and values go; one pair of quotes goes.
                             ReadCase{"Fonts", "Name", ReadCase::kString, "Arial", "Courier New"},
                             ReadCase{"Fonts", "Quoted", ReadCase::kString, "", "  padded  "},
                             ReadCase{"Fonts", "Empty", ReadCase::kString, "dflt", ""},
                             // Names compare without case.
                             ReadCase{"FONTS", "name", ReadCase::kString, "Arial", "Courier New"},
                             ReadCase{"Defaults", "SHOWHINTS", ReadCase::kBool, "1", "0"},
                             // Missing section, key or file part give the default.
                             ReadCase{"Fonts", "AltName", ReadCase::kString, "Arial", "Arial"},
                             ReadCase{"Nowhere", "Name", ReadCase::kString, "Arial", "Arial"},
                             ReadCase{"Fonts", "AltSize", ReadCase::kInteger, "8", "8"},
                             // Numbers: decimal, hex, negative; the first of two equal keys counts.
                             ReadCase{"Fonts", "Size", ReadCase::kInteger, "8", "10"},
                             ReadCase{"Fonts", "WindowColor", ReadCase::kInteger, "0", "65280"},
                             ReadCase{"Fonts", "FontColor", ReadCase::kInteger, "0", "-1"},
                             ReadCase{"Fonts", "Wide", ReadCase::kInteger, "0", "-1"},
                             // Malformed numbers give the default.
                             ReadCase{"Fonts", "Empty", ReadCase::kInteger, "7", "7"},
                             ReadCase{"Fonts", "Word", ReadCase::kInteger, "7", "7"},
                             ReadCase{"Fonts", "Trailing", ReadCase::kInteger, "7", "7"},
                             ReadCase{"Fonts", "Huge", ReadCase::kInteger, "7", "7"},
                             ReadCase{"Fonts", "HexOnly", ReadCase::kInteger, "7", "7"},
                             ReadCase{"Fonts", "BadHex", ReadCase::kInteger, "7", "7"},
                             // Booleans are numbers other than 0; text falls back to the default.
                             ReadCase{"Defaults", "Gutter", ReadCase::kBool, "0", "1"},
                             ReadCase{"Defaults", "Sounds", ReadCase::kBool, "1", "1"},
                             ReadCase{"Defaults", "Sounds", ReadCase::kBool, "0", "0"},
                             // A key of a later section is not found in an earlier one.
                             ReadCase{"Defaults", "Top", ReadCase::kInteger, "0", "0"},
                             ReadCase{"Popup", "Top", ReadCase::kInteger, "0", "5"}));

TEST_F(IniFileTest, MissingFileReadsDefaultsAndListsNothing) {
    EXPECT_EQ(ini_.ReadString("Fonts", "Name", "Arial"), "Arial");
    EXPECT_EQ(ini_.ReadInteger("Fonts", "Size", 8), 8);
    EXPECT_FALSE(ini_.SectionExists("Fonts"));
    EXPECT_TRUE(ini_.ReadSection("Fonts").empty());
}

TEST_F(IniFileTest, ListsKeysOfASectionInFileOrder) {
    Put(path_, kSample);
    EXPECT_EQ(ini_.ReadSection("DEFAULTS"),
              (std::vector<std::string>{"ShowHints", "Gutter", "Sounds"}));
    EXPECT_TRUE(ini_.ValueExists("popup", "top"));
    EXPECT_FALSE(ini_.ValueExists("Popup", "Left"));
}

// ---- writes -------------------------------------------------------------------------------

TEST_F(IniFileTest, WritesKeepEveryOtherLineByteForByte) {
    const std::string before =
        "\xEF\xBB\xBF; comment\r\n"
        "[Other]\r\n"
        "  Kept = as is ; not a comment\r\n"
        "odd line\r\n"
        "\r\n"
        "[Fonts]\r\n"
        "name=Arial\r\n"
        "\r\n"
        "[Popup]\r\n"
        "Top=1";
    Put(path_, before);

    ini_.WriteString("FONTS", "Name", "Courier");  // existing key keeps its spelling
    ini_.WriteInteger("Fonts", "Size", 10);        // new key goes before the blank line
    ini_.WriteBool("Popup", "Stay", true);         // new key after a last line without end
    ini_.WriteBool("HotKey", "CTRL", false);       // new section at the end

    EXPECT_EQ(Slurp(path_),
              "\xEF\xBB\xBF; comment\r\n"
              "[Other]\r\n"
              "  Kept = as is ; not a comment\r\n"
              "odd line\r\n"
              "\r\n"
              "[Fonts]\r\n"
              "name=Courier\r\n"
              "Size=10\r\n"
              "\r\n"
              "[Popup]\r\n"
              "Top=1\r\n"
              "Stay=1\r\n"
              "\r\n"
              "[HotKey]\r\n"
              "CTRL=0\r\n");
}

TEST_F(IniFileTest, WrittenValuesReadBack) {
    ini_.WriteString("EMail", "Server", "smtp.example.org");
    ini_.WriteString("EMail", "Note", "two\nlines");
    ini_.WriteInteger("Fonts", "FontColor", -16777216);
    ini_.WriteBool("Defaults", "ShowHints", false);
    ini_.WriteString("Fonts", "Name", "Fjölnir ß");

    EXPECT_EQ(ini_.ReadString("email", "server", ""), "smtp.example.org");
    EXPECT_EQ(ini_.ReadString("EMail", "Note", ""), "two lines");
    EXPECT_EQ(ini_.ReadInteger("Fonts", "FontColor", 0), -16777216);
    EXPECT_FALSE(ini_.ReadBool("Defaults", "ShowHints", true));
    EXPECT_EQ(ini_.ReadString("Fonts", "Name", ""), "Fjölnir ß");
    EXPECT_EQ(Slurp(path_),
              "[EMail]\nServer=smtp.example.org\nNote=two lines\n\n[Fonts]\n"
              "FontColor=-16777216\nName=Fjölnir ß\n\n[Defaults]\nShowHints=0\n");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKeyLeaveTheRest) {
    Put(path_, "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
    ini_.DeleteKey("a", "X");
    ini_.EraseSection("B");
    EXPECT_EQ(Slurp(path_), "[A]\ny=2\n[a]\nw=4\n");
    ini_.EraseSection("A");  // both sections of that name
    EXPECT_EQ(Slurp(path_), "");
}

TEST_F(IniFileTest, SeesChangesMadeByAnotherWriter) {
    // The other program writes the same file between two of our calls.
    IniFile other(path_);
    ini_.WriteInteger("Popup", "Top", 1);
    other.WriteInteger("Fonts", "Size", 12);
    ini_.WriteInteger("Popup", "Left", 2);
    EXPECT_EQ(ini_.ReadInteger("Fonts", "Size", 0), 12);
    EXPECT_EQ(other.ReadInteger("Popup", "Left", 0), 2);
}

TEST_F(IniFileTest, WriteIntoMissingFolderReportsTheFile) {
    IniFile ini(dir_.File("missing/CV.INI"));
    try {
        ini.WriteInteger("Fonts", "Size", 8);
        FAIL() << "no error";
    } catch (const EIniFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir_.File("missing/CV.INI") +
                                             ": No such file or directory");
    }
}

// A file that is there but cannot be read is not written over, and the error says so rather
// than blaming the write.
TEST_F(IniFileTest, AnUnreadableFileIsReportedAsSuch) {
    std::filesystem::create_directory(path_);
    try {
        ini_.WriteBool("Defaults", "ShowHints", true);
        FAIL() << "no error";
    } catch (const EIniFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to read " + path_ + ": Is a directory");
    }
    EXPECT_TRUE(std::filesystem::is_directory(path_));
}

// Runs the body with file writes limited to a few bytes (a full disk, even for root).
template <typename Body>
void WithFileSizeLimit(rlim_t bytes, Body body) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string before = "[Fonts]\r\nName=Arial\r\n";
    Put(path_, before);
    WithFileSizeLimit(64, [&] {
        EXPECT_THROW(ini_.WriteString("Fonts", "Name", std::string(200, 'x')), EIniFileError);
    });
    EXPECT_EQ(Slurp(path_), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// The file may hold a sealed secret: whatever mode it had, a written file is its owner's
// alone, and a file its owner made read-only stays read-only. A new file is made 0600.
TEST_F(IniFileTest, AWrittenFileIsReadableByItsOwnerOnly) {
    const struct {
        unsigned before;
        unsigned after;
    } cases[] = {{0644, 0600}, {0640, 0600}, {0666, 0600}, {0600, 0600}, {0444, 0400}};
    for (const auto& c : cases) {
        Put(path_, "[A]\nx=1\n");
        ASSERT_EQ(::chmod(path_.c_str(), c.before), 0);
        ini_.WriteInteger("A", "x", 2);
        struct stat st {};
        ASSERT_EQ(::stat(path_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.after) << std::oct << c.before;
        EXPECT_EQ(ini_.ReadInteger("A", "x", 0), 2);
        std::filesystem::remove(path_);
    }
    ini_.WriteInteger("A", "x", 3);
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// CV.INI as a link to a file kept elsewhere: that file is replaced and the link stays. The
// file that was there is never changed, not even its mode (a second name of it keeps 0644);
// the new one is its owner's alone.
TEST_F(IniFileTest, ALinkIsFollowedAndTheFileItPointsAtIsNeverChmodded) {
    const std::string shared = dir_.path() + "/shared";
    std::filesystem::create_directory(shared);
    const std::string real = shared + "/settings.ini";
    Put(real, "[A]\nx=1\n");
    ASSERT_EQ(::chmod(real.c_str(), 0644), 0);
    ASSERT_EQ(::link(real.c_str(), (shared + "/old-name").c_str()), 0);
    ASSERT_EQ(::symlink(real.c_str(), path_.c_str()), 0);
    ini_.WriteInteger("A", "x", 2);
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ini_.ReadInteger("A", "x", 0), 2);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((shared + "/old-name").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(Slurp(shared + "/old-name"), "[A]\nx=1\n");
}

// A settings file that is really a device (or a huge file) is not read without end: it reads as
// unreadable, and a write refuses to replace what it could not read.
TEST_F(IniFileTest, AFileThatNeverEndsReadsAsDefaultsAndIsNeverWrittenOver) {
    ASSERT_EQ(::symlink("/dev/zero", path_.c_str()), 0);
    EXPECT_EQ(ini_.ReadString("Fonts", "Name", "Courier"), "Courier");
    // Both messages name the file and what is wrong with it, not a code.
    EXPECT_EQ(ini_.ReadFailure(),
              "Cannot read " + path_ + ": Not a regular file; the settings take their defaults.");
    try {
        ini_.WriteString("Fonts", "Name", "Arial");
        FAIL() << "written";
    } catch (const EIniFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to read " + path_ + ": Not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
}

}  // namespace
}  // namespace common
