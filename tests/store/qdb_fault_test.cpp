// What failing writes, syncs, renames and opens do to a database and its file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "store/qdb.h"
#include "tests/fileio/fault_injection_env.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using fileio::FaultInjectionEnv;

using store::testing::MessageLike;
using store::testing::ReadBytes;
using store::testing::SmallFileBytes;
using store::testing::TempDir;
using store::testing::WorkingFileCount;
using store::testing::WriteBytes;

// Gives each test a fresh copy of the small database in its own folder, and an environment whose
// faults can be switched on at a chosen step. Tests hand env to the database and inject faults
// later, so both work on the same object, and it must outlive the database. As a fixture member it
// does.
class QdbFaultTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(name, SmallFileBytes()); }

    // Names in the database's folder other than the database itself.
    int StrayFiles() {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.path())) {
            if (e.path().string() != name) ++n;
        }
        return n;
    }

    TempDir dir;
    // Uses dir in its initialiser, so dir has to be declared before it.
    std::string name = dir.File("corrim.db");
    FaultInjectionEnv env;
};

struct PackFault {
    const char* name;
    // A plain function pointer: the lambdas in the table can't capture anything and get the
    // environment as their argument.
    void (*inject)(FaultInjectionEnv&);
    const char* message;  // "%s" stands for the file name
};

// The byte limits pick the part of the new file where writing stops. The header takes 8 bytes and
// the data 5 + 5000, so the data ends at 5013 and the index starts at 5021, after its marker and
// length. A limit of 1008 therefore falls in the data and 5028 in the index. The two rows that
// fail the open of the same file differ only in errno, and that alone changes the message.
const PackFault kPackFaults[] = {
    {"DiskFullAtTheStart", [](FaultInjectionEnv& e) { e.FailWriteAfterBytes(0); },
     "The drive is full: %d/* could not be written"},
    {"DiskFullInTheData", [](FaultInjectionEnv& e) { e.FailWriteAfterBytes(8 + 1000); },
     "The drive is full: %d/* could not be written"},
    {"DiskFullInTheIndex", [](FaultInjectionEnv& e) { e.FailWriteAfterBytes(8 + 5000 + 20); },
     "The drive is full: %d/* could not be written"},
    {"SyncFails", [](FaultInjectionEnv& e) { e.FailSyncs(true); },
     "The drive you are trying to access is not ready"},
    {"RenameFails", [](FaultInjectionEnv& e) { e.FailRenames(true, EBUSY); },
     "The file %s seems to be in use by another program"},
    {"PackFileCannotBeOpened", [](FaultInjectionEnv& e) { e.FailOpenFor("/QDD", EMFILE); },
     "No more file handles are available"},
    // A folder that may not be written is named with the cause.
    {"PackFolderReadOnly", [](FaultInjectionEnv& e) { e.FailOpenFor("/QDD", EROFS); },
     "Cannot open file %s: Read-only file system"},
};

class QdbInterruptedPackTest : public QdbFaultTest,
                               public ::testing::WithParamInterface<PackFault> {};

TEST_P(QdbInterruptedPackTest, OldFileSurvivesAndTheCloseCanBeRepeated) {
    const std::string before = ReadBytes(name);
    TQDB db(env);
    db.SetFileName(name);
    // 5000 bytes make the data long enough for a write to fail in the middle of it.
    db.AddItem(std::string(5000, 'n'), "new");
    // Injected after the item is added, so that the fault meets the close and not the write of the
    // item.
    GetParam().inject(env);
    try {
        db.Close();
        FAIL() << "closed";
    } catch (const EQDBError& e) {
        EXPECT_THAT(std::string(e.what()), MessageLike(GetParam().message, name));
    }
    // The new contents go to a separate file that replaces the old one by a rename, so a failure
    // up to that point leaves the old bytes whole.
    EXPECT_EQ(ReadBytes(name), before);
    EXPECT_EQ(StrayFiles(), 0);  // no half-written pack file left beside it
    // Nothing was lost: the database is still open and closes once the fault is gone.
    EXPECT_EQ(db.FileName(), name);
    EXPECT_TRUE(db.LocateKey("new"));
    env.Reset();
    db.Close();
    EXPECT_EQ(db.LastWrittenFileName(), name);
    EXPECT_EQ(WorkingFileCount(), 0);
    TQDB check;
    check.SetFileName(name);
    // The two items of the small file and the one added before the failed close.
    EXPECT_EQ(check.Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Faults, QdbInterruptedPackTest, ::testing::ValuesIn(kPackFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QdbFaultTest, PackIsSyncedAndRenamedInTheSameFolder) {
    TQDB db(env);
    db.SetFileName(name);
    db.WriteSettingString("S", "x");  // a change, so that the close packs
    env.Reset();
    db.Close();
    EXPECT_GE(env.Syncs(), 1);
    // Syncing the file secures its contents; the rename is an entry in the folder, which needs a
    // sync of its own to last through a power loss.
    EXPECT_GE(env.DirSyncs(), 1);
    // The setting already held "x", so the pack has to reproduce the starting file byte for byte,
    // entry order included.
    EXPECT_EQ(ReadBytes(name), SmallFileBytes());
}

TEST_F(QdbFaultTest, DestructorHandsItsErrorToTheHookAndCleansUp) {
    const std::string before = ReadBytes(name);
    // Declared outside the block because the hook writes to it while the database is being
    // destroyed.
    std::string reported;
    {
        TQDB db(env);
        // An exception leaving a destructor would normally end the program, so the error goes to
        // this hook instead. Unlike a failed Close, this can't be repeated: the added item is lost
        // and the old file stays.
        db.OnCloseError = [&](const std::exception& e) { reported = e.what(); };
        db.SetFileName(name);
        db.AddItem("x", "new");
        env.FailWriteAfterBytes(0);
    }  // must not throw
    // The new file beside the database could not be written.
    EXPECT_THAT(reported, MessageLike("The drive is full: %d/* could not be written", name));
    EXPECT_EQ(ReadBytes(name), before);
    EXPECT_EQ(WorkingFileCount(), 0);
    EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(QdbFaultTest, FailedWriteOfAnAddedItemLeavesNoItem) {
    TQDB db(env);
    db.SetFileName(name);
    env.FailWriteAfterBytes(3);
    try {
        db.AddItem("more than three bytes", "new");
        FAIL() << "added";
    } catch (const EQDBFileError& e) {
        // The working file in the temporary folder could not be written.
        EXPECT_THAT(std::string(e.what()),
                    MessageLike("The drive is full: %t/* could not be written", name));
    }
    EXPECT_EQ(db.Count(), 2);
    EXPECT_FALSE(db.LocateKey("new"));
    env.Reset();
    // The same key is accepted again, so the failed attempt left no trace of it in the index.
    db.AddItem("second try", "new");
    std::string contents;
    // No LocateKey is needed: the item just added is the current one.
    db.ReadItem(contents);
    EXPECT_EQ(contents, "second try");
}

TEST_F(QdbFaultTest, FailedChangeThatGrowsKeepsTheOldContents) {
    TQDB db(env);
    db.SetFileName(name);
    ASSERT_TRUE(db.LocateKey("a"));
    env.FailWriteAfterBytes(2);
    // The new contents are longer than the single byte "1", so they can't simply be written over
    // it.
    EXPECT_THROW(db.ChangeItem("grown contents"), EQDBFileError);
    env.Reset();
    db.SetCacheSize(65536);
    std::string contents;
    // Read without locating again, so the failed change must also have kept "a" as the current
    // item.
    db.ReadItem(contents);
    EXPECT_EQ(contents, "1");
}

TEST_F(QdbFaultTest, FailedCompactionKeepsEveryItemReadable) {
    TQDB db(env);
    db.SetFileName(name);
    ASSERT_TRUE(db.LocateKey("a"));
    // Leaves unused bytes in the data, which gives the compaction something to remove.
    db.DeleteItem();
    env.FailRenames(true);
    // A failing rename makes it throw, so compaction swaps in a rewritten file. Until that
    // succeeds, the offsets in memory must go on matching the old data, which the reads below
    // check.
    EXPECT_THROW(db.CompactData(), EQDBFileError);
    env.Reset();
    db.SetCacheSize(65536);
    ASSERT_TRUE(db.LocateKey("b"));
    std::string contents;
    db.ReadItem(contents);
    EXPECT_EQ(contents, "22");
    EXPECT_EQ(db.ReadSettingString("S"), "x");
}

TEST_F(QdbFaultTest, FailedFirstChangeRemovesItsWorkingFileAndKeepsReading) {
    TQDB db(env);
    db.SetFileName(name);
    env.FailWriteAfterBytes(0);  // the working data file cannot be filled
    try {
        db.AddItem("333", "c");
        FAIL() << "added";
    } catch (const EQDBFileError& e) {
        // The working file in the temporary folder could not be written.
        EXPECT_THAT(std::string(e.what()),
                    MessageLike("The drive is full: %t/* could not be written", name));
    }
    EXPECT_EQ(WorkingFileCount(), 0);
    EXPECT_EQ(db.Count(), 2);
    env.Reset();
    std::string contents;
    // With the working file gone, reads must still find the contents the database had when it was
    // opened.
    ASSERT_TRUE(db.LocateKey("b"));
    db.ReadItem(contents);
    EXPECT_EQ(contents, "22");
    db.AddItem("333", "c");
    db.Close();
    TQDB check;
    check.SetFileName(name);
    EXPECT_EQ(check.Count(), 3);
}

TEST_F(QdbFaultTest, UnknownErrnoIsNamedInTheMessage) {
    TQDB db(env);
    env.FailOpenFor("corrim.db", ELOOP);
    try {
        db.SetFileName(name);
        FAIL() << "opened";
    } catch (const EQDBFileError& e) {
        // ELOOP has no wording of its own, so the message falls back to the number. The two spaces
        // before it are part of the text compared.
        EXPECT_EQ(std::string(e.what()), "Unidentified problem -  " + std::to_string(ELOOP));
    }
}

// A file or folder that may not be written is named with the cause, so the user can mend it.
TEST_F(QdbFaultTest, RefusedWritesNameTheFileAndTheCause) {
    for (int code : {EACCES, EPERM, EROFS}) {
        TQDB db(env);
        db.SetFileName(name);
        // The key differs in each pass because the destructor's close, after the faults are
        // cleared, can still save the item into the file that the next pass opens.
        db.AddItem("x", "k" + std::to_string(code));
        env.FailRenames(true, code);
        try {
            db.Close();
            // ADD_FAILURE lets the loop go on to the other codes, where FAIL would leave the test.
            ADD_FAILURE() << "closed with " << code;
        } catch (const EQDBFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open file " + name + ": " + std::strerror(code));
        }
        // Must come before db goes out of scope, or the close in its destructor would meet the
        // same failing rename.
        env.Reset();
    }
}

}  // namespace
}  // namespace store
