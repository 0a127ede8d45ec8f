// Opening, closing and rewriting database files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "store/qdb.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::Bytes;
using store::testing::ReadBytes;
using store::testing::SmallFileBytes;
using store::testing::TempDir;
using store::testing::WorkingFileCount;
using store::testing::WriteBytes;

// The length after QIX is 5, the four-byte entry count of zero and one more zero byte, so the
// whole is 4 + 4 + 4 + 4 + 5 = 21 bytes.
const std::string kEmpty21 =
    Bytes({'Q', 'D', 'B', 0, 0, 0, 0, 0, 'Q', 'I', 'X', 0, 5, 0, 0, 0, 0, 0, 0, 0, 0});
// The same file with an index of just the four-byte count, hence length 4 and 20 bytes in all.
const std::string kEmpty20 =
    Bytes({'Q', 'D', 'B', 0, 0, 0, 0, 0, 'Q', 'I', 'X', 0, 4, 0, 0, 0, 0, 0, 0, 0});

class QdbFileTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Initializers run in declaration order and this one calls dir.File, so dir has to stay
    // declared above it.
    std::string name = dir.File("corrim.db");
};

// Setting the name of a file that does not exist creates it at once with 21 bytes, and closing
// rewrites it in the 20-byte form. The current index is 0 even with no item to stand on.
TEST_F(QdbFileTest, NewFileIsTheEmptyFileAndClosesToTwentyBytes) {
    TQDB db;
    db.SetFileName(name);
    EXPECT_EQ(ReadBytes(name), kEmpty21);
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(db.CurrentIndex(), 0);
    db.Close();
    EXPECT_EQ(ReadBytes(name), kEmpty20);
    EXPECT_EQ(db.LastWrittenFileName(), name);
    EXPECT_EQ(WorkingFileCount(), 0);
}

TEST_F(QdbFileTest, SmallFileHasTheLayoutsBytesAndReadsBack) {
    {
        TQDB db;
        db.SetFileName(name);
        // The contents come first and the key second: this stores "1" under the key "a", and the
        // next line "22" under "b".
        db.AddItem("1", "a");
        db.AddItem("22", "b");
        db.WriteSettingString("S", "x");
    }  // the destructor closes and writes
    EXPECT_EQ(ReadBytes(name), SmallFileBytes());

    TQDB db;
    db.SetFileName(name);
    ASSERT_EQ(db.Count(), 2);
    // No move has been made yet, so this also checks that opening leaves the position on the
    // lowest key.
    EXPECT_EQ(db.CurrentKey(), "a");
    std::string contents;
    ASSERT_TRUE(db.LocateKey("b"));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "22");
    EXPECT_EQ(db.ReadSettingString("S"), "x");
    db.Close();
    // An unchanged database is rewritten with the same bytes.
    EXPECT_EQ(ReadBytes(name), SmallFileBytes());
}

TEST_F(QdbFileTest, ContentsSurviveManyReopensWithBinaryBytes) {
    // The explicit length of 7 is needed because the string starts with a zero byte, where a plain
    // C string would already end.
    const std::string binary("\0\xff\r\n\x01zz", 7);
    for (int round = 0; round < 3; ++round) {
        TQDB db;
        db.SetFileName(name);
        // Each round sees what the destructors of the earlier rounds wrote: 0, 1, then 2 items.
        EXPECT_EQ(db.Count(), round);
        db.AddItem(binary + std::to_string(round), "key " + std::to_string(round));
    }
    TQDB db;
    db.SetFileName(name);
    for (int round = 0; round < 3; ++round) {
        // The keys were added in lower case, so finding them in capitals relies on look-ups
        // ignoring case unless the file asks otherwise.
        ASSERT_TRUE(db.LocateKey("KEY " + std::to_string(round)));
        std::string contents;
        db.ReadItem(contents);
        EXPECT_EQ(contents, binary + std::to_string(round));
    }
}

TEST_F(QdbFileTest, NameWithoutExtensionGetsQdbAndIsExpanded) {
    // The working directory belongs to the whole process, so it is put back before the checks. The
    // name must therefore have been expanded during SetFileName, while the temporary folder was
    // current.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    TQDB db;
    int assigned = 0;
    db.OnFileAssigned = [&] { ++assigned; };
    db.SetFileName("links");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(db.FileName(), dir.File("links.QDB"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("links.QDB")));
    EXPECT_EQ(assigned, 1);
}

TEST_F(QdbFileTest, WritingTheOpenNameAgainDoesNothing) {
    TQDB db;
    int assigned = 0;
    db.OnFileAssigned = [&] { ++assigned; };
    db.SetFileName(name);
    db.AddItem("x", "k");
    db.SetFileName(name);
    EXPECT_EQ(assigned, 1);
    EXPECT_EQ(db.Count(), 1);              // still open, not reloaded
    EXPECT_EQ(ReadBytes(name), kEmpty21);  // not rewritten
    db.SetFileName("");
    EXPECT_EQ(assigned, 2);  // fires for the empty name too
    EXPECT_TRUE(db.FileName().empty());
    EXPECT_FALSE(db.FileAssigned());
}

TEST_F(QdbFileTest, FileChangedWhileOpenIsWrittenBesideWithOnePrefixes) {
    WriteBytes(name, SmallFileBytes());
    // Both rounds open the same file. By the second one 1.corrim.db already exists, so the prefix
    // is put on again and gives 1.1.corrim.db.
    for (const char* expected : {"1.corrim.db", "1.1.corrim.db"}) {
        TQDB first;
        first.SetFileName(name);
        first.AddItem("mine", "first");
        {
            TQDB second;  // writes the file in between
            second.SetFileName(name);
            // The expected name is part of the key because the second round opens a file that
            // still holds the first round's key, and a repeated key would clash.
            second.AddItem("theirs", "second " + std::string(expected));
        }
        // Read after the second writer has closed and before the first one does, so a later
        // difference could only come from first.Close().
        const std::string theirs = ReadBytes(name);
        first.Close();
        EXPECT_EQ(first.LastWrittenFileName(), dir.File(expected));
        EXPECT_EQ(ReadBytes(name), theirs);  // the other writer's version is kept
        TQDB check;
        check.SetFileName(dir.File(expected));
        EXPECT_TRUE(check.LocateKey("first"));
        EXPECT_FALSE(check.LocateKey("second " + std::string(expected)));
    }
}

TEST_F(QdbFileTest, BeforeOverWriteMayAllowOverwriting) {
    TQDB first;
    first.SetFileName(name);
    first.AddItem("mine", "first");
    bool asked = false;
    // The answer arrives as false. Setting it to true lets Close replace the other writer's file
    // under its own name, so no file with a prefix appears.
    first.BeforeOverWrite = [&](bool& ok) {
        asked = true;
        EXPECT_FALSE(ok);
        ok = true;
    };
    {
        TQDB second;
        second.SetFileName(name);
        second.AddItem("theirs", "second");
    }
    first.Close();
    EXPECT_TRUE(asked);
    EXPECT_EQ(first.LastWrittenFileName(), name);
    EXPECT_FALSE(std::filesystem::exists(dir.File("1.corrim.db")));
}

// Close still writes the file here. The question depends on another writer having changed it, not
// on the write itself.
TEST_F(QdbFileTest, UnchangedFileIsOverwrittenWithoutAsking) {
    TQDB db;
    bool asked = false;
    db.BeforeOverWrite = [&](bool&) { asked = true; };
    db.SetFileName(name);
    db.Close();
    EXPECT_FALSE(asked);
    EXPECT_EQ(db.LastWrittenFileName(), name);
}

TEST_F(QdbFileTest, ReadOnlyFileIsNeverWritten) {
    WriteBytes(name, SmallFileBytes());
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    // Kept for comparison at the end. Equal bytes alone would prove little, since rewriting an
    // unchanged database gives the same bytes, whereas a file renamed into place has another
    // inode.
    struct stat before {};
    stat(name.c_str(), &before);
    {
        TQDB db;
        db.SetFileName(name);
        EXPECT_TRUE(db.ReadOnly());
        EXPECT_EQ(WorkingFileCount(), 0);  // read in place, nothing copied
        EXPECT_THROW(db.AddItem("x", "new"), EQDBReadOnly);
        ASSERT_TRUE(db.LocateKey("a"));
        // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
        try {
            db.RenameItem("c");
            FAIL() << "rename allowed";
        } catch (const EQDBReadOnly& e) {
            EXPECT_EQ(std::string(e.what()), name + " is marked as read-only");
        }
        db.Close();
        EXPECT_TRUE(db.LastWrittenFileName().empty());
    }
    struct stat after {};
    stat(name.c_str(), &after);
    EXPECT_EQ(ReadBytes(name), SmallFileBytes());
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(WorkingFileCount(), 0);
}

TEST_F(QdbFileTest, SaveOnCloseFalseLeavesTheFileUntouched) {
    WriteBytes(name, SmallFileBytes());
    TQDB db;
    // Both kinds of change are tried below, a new item and new contents for an old one, and
    // neither may reach the file.
    db.SetSaveOnClose(false);
    db.SetFileName(name);
    db.AddItem("lost", "c");
    ASSERT_TRUE(db.LocateKey("a"));
    db.ChangeItem("changed in place");
    db.Close();
    EXPECT_EQ(ReadBytes(name), SmallFileBytes());
    EXPECT_EQ(WorkingFileCount(), 0);
}

TEST_F(QdbFileTest, CaseSensitivityIsResetForEveryFile) {
    const std::string sensitive = dir.File("sensitive.db");
    {
        TQDB db;
        db.SetFileName(sensitive);
        // The value is the single byte 1. The scope ends here so that the setting is in the file
        // before it is opened again.
        db.AddSetting(std::string(1, '\1'), "QDBCaseSensitive");
    }
    // One object goes from the sensitive file to a new one and back, so a mode carried over from
    // the previous file would show at either step.
    TQDB db;
    db.SetFileName(sensitive);
    db.AddItem("1", "abc");
    EXPECT_NO_THROW(db.AddItem("2", "ABC"));
    db.SetFileName(name);  // a new file: case-insensitive again
    db.AddItem("1", "abc");
    EXPECT_THROW(db.AddItem("2", "ABC"), EQDBIndexError);
    db.SetFileName(sensitive);
    EXPECT_EQ(db.Count(), 2);
    EXPECT_TRUE(db.LocateKey("ABC"));
    // "abc" is in the file too, so the look-up has to pick the key with the exact case.
    EXPECT_EQ(db.CurrentKey(), "ABC");
}

// A missing file is created, but a missing folder is not. After the failure the object holds no
// name and behaves as if none had been set, so adding an item throws EQDBNoFile.
TEST_F(QdbFileTest, MissingFolderIsReportedAndLeavesNoFile) {
    TQDB db;
    try {
        db.SetFileName(dir.File("no/such/folder.db"));
        FAIL() << "opened";
    } catch (const EQDBFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Could not find the file " + dir.File("no/such/folder.db"));
    }
    EXPECT_TRUE(db.FileName().empty());
    EXPECT_FALSE(db.FileAssigned());
    EXPECT_THROW(db.AddItem("x", "y"), EQDBNoFile);
}

// The setters accept a value and drop it without an error.
TEST_F(QdbFileTest, AboutPropertiesCannotBeWritten) {
    TQDB db;
    const std::string author = db.AboutAuthor();
    db.SetAboutAuthor("someone");
    db.SetAboutVersion("9.99");
    EXPECT_EQ(db.AboutAuthor(), author);
    EXPECT_LE(author.size(), 40u);
    EXPECT_EQ(db.AboutVersion(), "2.11");
}

TEST_F(QdbFileTest, DestroyingWithoutAFileWritesNothing) {
    { TQDB db; }
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(QdbFileTest, AFolderInPlaceOfTheFileIsReportedAsTheFileItIs) {
    std::filesystem::create_directory(name);
    TQDB db;
    try {
        db.SetFileName(name);
        // ADD_FAILURE does not leave the test as FAIL would, so the check that the folder is still
        // there runs in either case.
        ADD_FAILURE() << "no error";
    } catch (const EQDBFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + name + ": Is a directory");
    }
    EXPECT_TRUE(std::filesystem::is_directory(name));
}

}  // namespace
}  // namespace store
