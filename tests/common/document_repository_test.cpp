#include "common/document_repository.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "../fileio/fault_injection_env.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "common/free_document_name.h"
#include "fileio/database_lock.h"
#include "fileio/file_env.h"
#include "fileio/file_path.h"
#include "store/qdb.h"
#include "stored_items.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

common::DateTime Day(int day) {
    return common::EncodeDateTime({2024, 3, day, 9, 0, 0, 0});
}

std::string Record(const std::string& name, const std::string& text,
                   std::optional<common::DateTime> reminder = std::nullopt) {
    common::DocumentHeader header;
    header.name = name;
    header.reminder = reminder;
    header.modified = Day(2);
    header.created = Day(1);
    return common::EncodeDocumentRecord(common::BuildHeaderText(header), text);
}

class DocumentRepositoryTest : public ::testing::Test {
  protected:
    DocumentRepositoryTest()
        : repository_([] { return std::make_unique<store::TQDB>(); }, &busy_, locks_) {
        repository_.SetFileName(dir_.File("corrim.db"));
    }

    // The keys and texts on disk, read with a component of its own.
    std::map<std::string, std::string> Stored() {
        std::map<std::string, std::string> stored;
        for (const auto& [key, record] : StoredDocuments(dir_.File("corrim.db")))
            stored[key] = record.text;
        return stored;
    }

    void Put(const std::string& key, const std::string& text) {
        repository_.Save(key, Record(common::DocumentNameOfKey(key), text));
    }

    std::vector<std::string> Listed(const std::string& path) {
        std::vector<std::string> names;
        repository_.ListCategory(path,
                                 [&](common::DocumentListing& row) { names.push_back(row.name); });
        return names;
    }

    // Another program's way of locking the same database.
    fileio::DatabaseLocks Other(std::chrono::milliseconds wait) {
        return fileio::DatabaseLocks(fileio::FileEnv::Default(), {}, {}, wait);
    }

    TempDir dir_;
    common::BusyCount busy_;
    fileio::DatabaseLocks locks_{fileio::FileEnv::Default(), {}, {}};
    common::DocumentRepository repository_;
};

TEST_F(DocumentRepositoryTest, ListingGivesDateValuesAndOnlyTheCategorysOwnDocuments) {
    repository_.Save("Work_Plan", Record("Plan", "text", Day(9)));
    Put("Work_Notes", "n");
    Put("Work_Sub_Deep", "d");
    Put("Workshop_Tools", "t");
    std::vector<common::DocumentListing> rows;
    repository_.ListCategory("Work", [&](common::DocumentListing& row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Notes");
    EXPECT_FALSE(rows[0].reminder.has_value());
    EXPECT_EQ(rows[1].name, "Plan");
    EXPECT_EQ(rows[1].key, "Work_Plan");
    EXPECT_EQ(rows[1].reminder, Day(9));
    EXPECT_EQ(rows[1].modified, Day(2));
    EXPECT_EQ(rows[1].created, Day(1));
    EXPECT_EQ(common::DecodeDocumentRecord(rows[1].record).text, "text");
}

TEST_F(DocumentRepositoryTest, ADamagedRecordIsListedWithoutDates) {
    repository_.Save("Work_Broken", std::string("\xff\xff\xff\x7f", 4));
    std::vector<common::DocumentListing> rows;
    repository_.ListCategory("Work", [&](common::DocumentListing& row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].modified.has_value());
    EXPECT_FALSE(rows[0].created.has_value());
}

TEST_F(DocumentRepositoryTest, SaveWritesUnderTheKeyGivenAndChangesTheRecordThere) {
    Put("Work_Note", "first");
    Put("Office_Note", "other");
    const std::optional<std::string> read = repository_.Read("work_note");
    ASSERT_TRUE(read.has_value());
    Put("Work_Note", "second");
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Office_Note", "other"},
                                                            {"Work_Note", "second"}}));
    EXPECT_FALSE(repository_.Read("Work_Missing").has_value());
    EXPECT_TRUE(repository_.Exists("WORK_NOTE"));
    EXPECT_FALSE(busy_.Busy());
}

TEST_F(DocumentRepositoryTest, MoveGivesEachDocumentAFreeNameInTheTarget) {
    Put("Home_Note", "home");
    Put("Home_Note 1", "home 1");
    Put("Work_Note", "work");
    Put("Work_Plan", "plan");
    const std::vector<std::string> moved =
        repository_.Move("Work", "Home", {"Note", "Plan", "Gone"});
    EXPECT_THAT(moved, ElementsAre("Note 2", "Plan", ""));
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Home_Note", "home"},
                                                            {"Home_Note 1", "home 1"},
                                                            {"Home_Note 2", "work"},
                                                            {"Home_Plan", "plan"}}));
}

TEST_F(DocumentRepositoryTest, MoveIntoACategoryWithNoRoomForANameFailsAndKeepsTheFile) {
    Put("Work_Note", "work");
    const std::string longPath(common::kMaxKeyBytes - 1, 'x');
    EXPECT_THROW(repository_.Move("Work", longPath, {"Note"}), common::EDocumentNameNoRoom);
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Work_Note", "work"}}));
    EXPECT_FALSE(busy_.Busy());
}

// The shortened name that a long target path leaves is taken: the move numbers it within the
// room there (the search once ran on for ever here).
TEST_F(DocumentRepositoryTest, MoveOntoATakenShortenedNameNumbersItWithinTheRoom) {
    const std::string longPath(240, 'p');
    const std::string name(20, 'n');
    Put("Work_" + name, "work");
    Put(longPath + "_" + std::string(14, 'n'), "there");
    EXPECT_THAT(repository_.Move("Work", longPath, {name}),
                ElementsAre(std::string(12, 'n') + " 1"));
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{
                            {longPath + "_" + std::string(14, 'n'), "there"},
                            {longPath + "_" + std::string(12, 'n') + " 1", "work"}}));
}

TEST_F(DocumentRepositoryTest, FreeNameCountsPastTakenNames) {
    Put("Work_Note", "a");
    Put("Work_note 1", "b");
    EXPECT_EQ(repository_.FreeName("Work", "Note"), "Note 2");
    EXPECT_EQ(repository_.FreeName("Home", "Note"), "Note");
}

TEST_F(DocumentRepositoryTest, RenameRefusesAKeyThatIsTaken) {
    Put("Work_A", "a");
    Put("Work_B", "b");
    EXPECT_FALSE(repository_.Rename("Work_A", "Work_b"));
    EXPECT_TRUE(repository_.Rename("Work_A", "Work_C"));
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Work_B", "b"}, {"Work_C", "a"}}));
}

TEST_F(DocumentRepositoryTest, DeleteRemovesTheGivenKeysOnly) {
    Put("Work_A", "a");
    Put("Work_B", "b");
    Put("Work_C", "c");
    repository_.Delete({"work_a", "Work_C", "Work_Missing"});
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Work_B", "b"}}));
}

TEST_F(DocumentRepositoryTest, CategoryDeleteTakesSubcategoriesButNeverALongerNamedOne) {
    Put("Work_A", "a");
    Put("Work_Sub_B", "b");
    Put("Workshop_C", "c");
    Put("Wor_D", "d");
    repository_.DeleteCategory("Work");
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Wor_D", "d"}, {"Workshop_C", "c"}}));
}

TEST_F(DocumentRepositoryTest, CategoryRenameTakesSubcategoriesButNeverALongerNamedOne) {
    Put("Work_A", "a");
    Put("Work_Sub_B", "b");
    Put("Workshop_C", "c");
    EXPECT_TRUE(repository_.RenameCategory("Work", "Jobs"));
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{
                            {"Jobs_A", "a"}, {"Jobs_Sub_B", "b"}, {"Workshop_C", "c"}}));
}

TEST_F(DocumentRepositoryTest, CategoryRenameOntoTakenKeysChangesNothing) {
    Put("Work_A", "a");
    Put("Work_B", "b");
    Put("Jobs_B", "other");
    EXPECT_FALSE(repository_.RenameCategory("Work", "Jobs"));
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{
                            {"Jobs_B", "other"}, {"Work_A", "a"}, {"Work_B", "b"}}));
    // A change of letter case only is no clash with itself.
    EXPECT_TRUE(repository_.RenameCategory("Work", "WORK"));
    EXPECT_THAT(Listed("work"), ElementsAre("A", "B"));
}

TEST_F(DocumentRepositoryTest, CategoryPathsAndRemindersComeFromEveryRecord) {
    EXPECT_TRUE(repository_.Empty());
    EXPECT_THAT(repository_.CategoryPaths(), IsEmpty());
    Put("Work_A", "a");
    Put("Work_B", "b");
    repository_.Save("Work_Sub_C", Record("C", "c", Day(5)));
    Put("Home_D", "d");
    EXPECT_FALSE(repository_.Empty());
    EXPECT_THAT(repository_.CategoryPaths(), ElementsAre("Home", "Work", "Work_Sub"));
    const std::vector<common::ReminderEntry> reminders = repository_.Reminders();
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].key, "Work_Sub_C");
    EXPECT_EQ(common::ValueTextToDateTime(reminders[0].reminder), Day(5));
}

// Reminders come from the records' first bytes; a header longer than those is read whole, and
// a damaged record carries none.
TEST_F(DocumentRepositoryTest, RemindersOfLongHeadersAndDamagedRecords) {
    common::DocumentHeader header;
    header.name = std::string(900, 'n');
    header.reminder = Day(3);
    header.modified = header.created = Day(1);
    repository_.Save("Work_Long", common::EncodeDocumentRecord(common::BuildHeaderText(header),
                                                               std::string(5000, 't')));
    std::string damaged = Record("D", "text", Day(4));
    damaged.resize(damaged.size() - 2);  // the text runs past the end
    repository_.Save("Work_Damaged", damaged);
    repository_.Save("Work_Short", Record("S", "s", Day(6)));
    const std::vector<common::ReminderEntry> reminders = repository_.Reminders();
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].key, "Work_Long");
    EXPECT_EQ(common::ValueTextToDateTime(reminders[0].reminder), Day(3));
    EXPECT_EQ(reminders[1].key, "Work_Short");
}

// The moments of one writer's close, in a file door that a test can pause: the packed file's
// sync (before the writer's last look at the database) and its rename.
class PausedWriterTest : public DocumentRepositoryTest {
  protected:
    PausedWriterTest() { paused_.SetFileName(dir_.File("corrim.db")); }

    // Runs `meanwhile` once, when the writer reaches `call` on its packed file.
    void At(const std::string& call, std::function<void()> meanwhile) {
        env_.SetHook([this, call, meanwhile](const std::string& what, const std::string& path) {
            if (what == call && fileio::BaseNameOf(path).starts_with("QDD")) {
                env_.SetHook(nullptr);
                meanwhile();
            }
        });
    }

    fileio::FaultInjectionEnv env_;
    fileio::DatabaseLocks pausedLocks_{env_, {}, {}};
    common::DocumentRepository paused_{[this] { return std::make_unique<store::TQDB>(env_); },
                                       nullptr, pausedLocks_};
};

// Paused between its last look at the file and its rename, the writer still holds the lock:
// the other program's save waits for it, and both documents end up in corrim.db.
TEST_F(PausedWriterTest, ASaveOfTheOtherProgramWaitsForThePausedWriter) {
    fileio::FaultInjectionEnv otherEnv;
    fileio::DatabaseLocks otherLocks(otherEnv, {}, {}, 10s);
    common::DocumentRepository other([&] { return std::make_unique<store::TQDB>(otherEnv); },
                                     nullptr, otherLocks);
    other.SetFileName(dir_.File("corrim.db"));
    Put("Work_Old", "old");
    std::thread saver;
    At("rename", [&] {
        saver = std::thread([&] { other.Save("Work_B", Record("B", "b")); });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (otherEnv.LockRefusals() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
    });
    paused_.Save("Work_A", Record("A", "a"));
    saver.join();
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{
                            {"Work_A", "a"}, {"Work_B", "b"}, {"Work_Old", "old"}}));
    EXPECT_EQ(paused_.LastWrittenFileName(), dir_.File("corrim.db"));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("1.corrim.db")));
}

// A program that takes no lock replaces the file while the writer packs: its version stays,
// and the writer's goes beside it as 1.corrim.db, which the repository tells.
TEST_F(PausedWriterTest, AFileReplacedWithoutTheLockMeanwhileIsNotWrittenOver) {
    Put("Work_Old", "old");
    At("sync", [&] {
        store::TQDB lockless;
        lockless.SetFileName(dir_.File("corrim.db"));
        lockless.AddItem(Record("C", "c"), "Work_C");
        lockless.Close();
    });
    paused_.Save("Work_A", Record("A", "a"));
    EXPECT_EQ(paused_.LastWrittenFileName(), dir_.File("1.corrim.db"));
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Work_C", "c"}, {"Work_Old", "old"}}));
    store::TQDB beside;
    beside.SetFileName(dir_.File("1.corrim.db"));
    EXPECT_TRUE(beside.LocateKey("Work_A"));
    EXPECT_FALSE(beside.LocateKey("Work_C"));
    beside.Close();
}

// Held by the other program for longer than the wait: the save fails and changes nothing.
TEST_F(DocumentRepositoryTest, ASaveWithoutTheLockFailsAndChangesNothing) {
    Put("Work_A", "a");
    const fileio::FileStamp before = fileio::FileEnv::Default().Stat(dir_.File("corrim.db"));
    fileio::DatabaseLocks other = Other(0ms);
    fileio::DatabaseLock held(other, dir_.File("corrim.db"));
    fileio::DatabaseLocks impatient(fileio::FileEnv::Default(), {}, {}, 50ms);
    common::DocumentRepository waiting([] { return std::make_unique<store::TQDB>(); }, nullptr,
                                       impatient);
    waiting.SetFileName(dir_.File("corrim.db"));
    EXPECT_THROW(waiting.Save("Work_A", Record("A", "changed")), fileio::EDatabaseInUse);
    EXPECT_EQ(fileio::FileEnv::Default().Stat(dir_.File("corrim.db")), before);
}

TEST_F(DocumentRepositoryTest, TheBusyCountIsHeldWhileAnOperationRuns) {
    bool busyInside = false;
    common::DocumentRepository watched(
        [&] {
            auto db = std::make_unique<store::TQDB>();
            db->OnFileAssigned = [&] { busyInside = busy_.Busy(); };
            return db;
        },
        &busy_, locks_);
    watched.SetFileName(dir_.File("corrim.db"));
    watched.Save("Work_A", Record("A", "a"));
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(busy_.Busy());
}

// A repository whose components are counted: each one made is one opening of the file.
class OneOpeningTest : public DocumentRepositoryTest {
  protected:
    OneOpeningTest()
        : counted_(
              [this] {
                  ++opened_;
                  return std::make_unique<store::TQDB>();
              },
              &busy_, locks_) {
        counted_.SetFileName(dir_.File("corrim.db"));
        Put("Work_A", "a");
        repository_.Save("Work_B", Record("B", "b", Day(7)));
        Put("Home_C", "c");
    }
    fileio::FileStamp Stamp() { return fileio::FileEnv::Default().Stat(dir_.File("corrim.db")); }

    common::DocumentRepository counted_;
    int opened_ = 0;
};

TEST_F(OneOpeningTest, ReadsShareOneOpeningAndLeaveTheFileAsItWas) {
    const fileio::FileStamp before = Stamp();
    std::vector<std::string> listed;
    counted_.InOneOpening([&] {
        EXPECT_FALSE(counted_.Empty());
        EXPECT_THAT(counted_.CategoryPaths(), ElementsAre("Home", "Work"));
        EXPECT_EQ(counted_.Reminders().size(), 1u);
        counted_.ListCategory("Work",
                              [&](common::DocumentListing& row) { listed.push_back(row.name); });
        EXPECT_TRUE(counted_.Read("Home_C").has_value());
        EXPECT_TRUE(busy_.Busy());
    });
    EXPECT_EQ(opened_, 1);
    EXPECT_THAT(listed, ElementsAre("A", "B"));
    EXPECT_FALSE(busy_.Busy());
    EXPECT_EQ(Stamp(), before);
    // Later reads go on with the file as it was opened while it is unchanged on disk...
    counted_.Empty();
    counted_.Keys();
    EXPECT_EQ(opened_, 1);
    // ...and open it again once another writer has replaced it, seeing what that one wrote.
    Put("Work_E", "e");
    EXPECT_EQ(counted_.Keys().size(), 4u);
    EXPECT_EQ(opened_, 2);
    // A change of its own is written at its close; the next read opens the file anew.
    counted_.Save("Work_F", Record("F", "f"));
    EXPECT_EQ(opened_, 2);
    EXPECT_EQ(counted_.Keys().size(), 5u);
    EXPECT_EQ(opened_, 3);
    EXPECT_EQ(Stored()["Work_F"], "f");
}

// Another writer that keeps the file's size and writes within the same clock tick is still
// seen, as it puts a new file in place (a new identity on disk).
TEST_F(OneOpeningTest, AReplacedFileOfTheSameSizeIsReadAgain) {
    EXPECT_EQ(counted_.Read("Work_A").value_or(""), Record("A", "a"));
    Put("Work_A", "z");
    EXPECT_EQ(counted_.Read("Work_A").value_or(""), Record("A", "z"));
    EXPECT_EQ(opened_, 2);
}

TEST_F(OneOpeningTest, AChangeInsideIsOnDiskAtOnceAndLaterReadsSeeIt) {
    counted_.InOneOpening([&] {
        EXPECT_TRUE(counted_.Exists("Work_A"));
        counted_.Save("Work_D", Record("D", "d"));
        EXPECT_EQ(Stored()["Work_D"], "d");
        EXPECT_TRUE(counted_.Exists("Work_D"));
        // Nested: joins the outer one.
        counted_.InOneOpening([&] { EXPECT_EQ(counted_.Keys().size(), 4u); });
    });
    // The first read and the change share a component; the reads after it share another.
    EXPECT_EQ(opened_, 2);
}

// At start-up the file is named only inside: the lock is taken beside it at the first read
// and held until the close, so the other program cannot come between the reads.
TEST_F(OneOpeningTest, TheLockIsHeldFromTheFirstReadToTheClose) {
    using namespace std::chrono_literals;
    const std::string path = dir_.File("corrim.db");
    common::DocumentRepository unnamed([] { return std::make_unique<store::TQDB>(); }, &busy_,
                                       locks_);
    fileio::DatabaseLocks other = Other(0ms);
    unnamed.InOneOpening([&] {
        unnamed.SetFileName(path);
        EXPECT_NO_THROW(fileio::DatabaseLock(other, path));
        unnamed.Keys();
        EXPECT_THROW(fileio::DatabaseLock(other, path), fileio::EDatabaseInUse);
        unnamed.Read("Work_A");
        EXPECT_THROW(fileio::DatabaseLock(other, path), fileio::EDatabaseInUse);
    });
    EXPECT_NO_THROW(fileio::DatabaseLock(other, path));
}

TEST_F(OneOpeningTest, AFailureInsideDropsTheOpeningAndTheNextUseOpensAgain) {
    EXPECT_THROW(counted_.InOneOpening([&] {
        counted_.Keys();
        throw std::runtime_error("failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(busy_.Busy());
    EXPECT_THAT(counted_.Keys(), ElementsAre("Home_C", "Work_A", "Work_B"));
    EXPECT_EQ(opened_, 2);
}

TEST(BusyCountTest, WhatWaitsRunsOnceTheLastOperationEnds) {
    common::BusyCount busy;
    std::vector<int> ran;
    busy.WhenIdle([&] { ran.push_back(1); });
    EXPECT_THAT(ran, ElementsAre(1));
    {
        common::BusyScope outer(&busy);
        {
            common::BusyScope inner(&busy);
            busy.WhenIdle([&] { ran.push_back(2); });
            busy.WhenIdle([&] { ran.push_back(3); });
        }
        EXPECT_THAT(ran, ElementsAre(1));
    }
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

}  // namespace
