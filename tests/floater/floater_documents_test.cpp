#include "floater/records/floater_documents.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "../common/stored_items.h"
#include "../fileio/fault_injection_env.h"
#include "common/document_record.h"
#include "common/imported_file.h"
#include "common/temp_dir.h"
#include "fileio/database_lock.h"
#include "floater/records/floater_record.h"
#include "store/qdb.h"

namespace {

using namespace std::chrono_literals;

std::string Bytes(const char* text, std::size_t size) {
    return std::string(text, size);
}

TEST(FloaterRecordTest, SevenLineHeaderWithImageMinusOneAndTheTextAsItCame) {
    const std::string header = "Notes\r\n\r\n36526.5\r\n36526.75\r\n-1|\r\n\r\n\r\n";
    EXPECT_EQ(floater::FloaterHeaderText("Notes", 36526.5, 36526.75), header);
    EXPECT_EQ(floater::FloaterRecord("Notes", "a\r\nb", 36526.5, 36526.75),
              Bytes("\x25\0\0\0", 4) + header + Bytes("\x04\0\0\0", 4) + "a\r\nb");
}

TEST(FloaterRecordTest, EveryLineOfAFileEndsWithCrLf) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"one", "one\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\n\n\r\nb", "a\r\n\r\n\r\nb\r\n"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(common::TextWithCrLfLines(in), out) << in;
}

class FloaterDocumentsTest : public ::testing::Test {
  protected:
    std::map<std::string, common::DocumentRecord> Documents() { return StoredDocuments(dbPath); }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The organizer's way of locking the same files, with its own wait.
    fileio::DatabaseLocks Organizer(std::chrono::milliseconds wait = 0ms) {
        return fileio::DatabaseLocks(
            fileio::FileEnv::Default(), [this] { return Private(); }, {}, wait);
    }
    std::string Private() const { return dir.File("private"); }

    TempDir dir;
    std::string dbPath = dir.File("corrim.db");
    double clock = 40000.25;
    bool made = std::filesystem::create_directory(Private());
    fileio::FaultInjectionEnv env;
    std::vector<std::string> reports;
    fileio::DatabaseLocks locks{env, [this] { return Private(); },
                                [this](const std::string& text) { reports.push_back(text); }};
    floater::FloaterDocuments documents{env, locks, dbPath, [this] {
                                            clock += 0.5;
                                            return clock;
                                        }};
};

TEST_F(FloaterDocumentsTest, DroppedFilesBecomeDocumentsUnderFreeNames) {
    documents.Add_UpdateToDB("Work", "notes.txt", "old");
    std::filesystem::create_directory(dir.File("folder"));
    const std::vector<std::string> files = {
        WriteFile("notes.txt", "first\nsecond"),
        WriteFile("a_b.txt", "x\r\ny\r\n"),
        dir.File("folder"),
        dir.File("vanished.txt"),
        WriteFile("NOTES.TXT", ""),
    };
    EXPECT_EQ(documents.ImportLocalFiles("Work", files).stored, 3);

    const auto stored = Documents();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.at("Work_notes.txt").text, "old");
    EXPECT_EQ(stored.at("Work_notes.txt 1").text, "first\r\nsecond\r\n");
    EXPECT_EQ(stored.at("Work_notes.txt 1").header,
              floater::FloaterHeaderText("notes.txt 1", 40001.75, 40002.25));
    EXPECT_EQ(stored.at("Work_a b.txt").text, "x\r\ny\r\n");
    // Keys compare without regard to case: the third file takes the next number.
    EXPECT_EQ(stored.at("Work_NOTES.TXT 2").text, "");
    EXPECT_TRUE(documents.RecordExists("work_A B.TXT"));
    EXPECT_FALSE(documents.RecordExists("Work_c.txt"));
}

TEST_F(FloaterDocumentsTest, AnExistingDocumentIsNeverReplacedByANewOne) {
    EXPECT_EQ(documents.AddNewDocument("Work_Old", "Notes", "one"), "Notes");
    EXPECT_EQ(documents.AddNewDocument("Work_Old", "notes", "two"), "notes 1");
    const auto stored = Documents();
    EXPECT_EQ(stored.at("Work_Old_Notes").text, "one");
    EXPECT_EQ(stored.at("Work_Old_notes 1").text, "two");
}

TEST_F(FloaterDocumentsTest, AWriteWaitsWhileTheOtherProgramHoldsTheDatabase) {
    documents.Add_UpdateToDB("Work", "before", "");
    fileio::DatabaseLocks organizer = Organizer();
    auto other = std::make_unique<fileio::DatabaseLock>(organizer, dbPath);
    const int refusedBefore = env.LockRefusals();
    std::thread drop([this] { documents.AddNewDocument("Work", "during", "text"); });
    while (env.LockRefusals() == refusedBefore) std::this_thread::yield();
    EXPECT_FALSE(Documents().contains("Work_during"));
    other.reset();
    drop.join();
    EXPECT_TRUE(Documents().contains("Work_during"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("1.corrim.db")));
}

// Held by the other program for longer than the wait: none of the dropped files is stored,
// and the database stays as it was. A drop takes the lock once for all its files.
TEST_F(FloaterDocumentsTest, ADropOfManyFilesTakesTheLockOnceOrStoresNone) {
    documents.Add_UpdateToDB("Work", "before", "");
    const std::vector<std::string> files = {WriteFile("a.txt", "a"), WriteFile("b.txt", "b"),
                                            WriteFile("c.txt", "c")};
    const std::string lockPath = dbPath + ".lock";
    const int opensBefore = env.OpensOf(lockPath);
    EXPECT_EQ(documents.ImportLocalFiles("Work", files).stored, 3);
    EXPECT_EQ(env.OpensOf(lockPath), opensBefore + 1);

    const fileio::FileStamp stored = env.Stat(dbPath);
    fileio::DatabaseLocks organizer = Organizer();
    fileio::DatabaseLock held(organizer, dbPath);
    fileio::DatabaseLocks impatient(env, {}, {}, 50ms);
    floater::FloaterDocuments waiting(env, impatient, dbPath, [] { return 40000.0; });
    EXPECT_THROW(waiting.ImportLocalFiles("Work", files), fileio::EDatabaseInUse);
    EXPECT_EQ(env.Stat(dbPath), stored);
}

// 200 drops stored while another program saves and lists the same database in a loop: with
// the lock around every operation, no write is set aside as a "1." file and none is lost.
// 200 drops stored while another program saves and lists the same database in a loop: with
// the lock around every operation, no write is set aside as a "1." file and none is lost;
// also where the lock file beside the database cannot be used (a folder of that name, a file
// the user may not write), as both programs then lock the same file of their private folder.
TEST_F(FloaterDocumentsTest, TwoHundredDropsWhileTheOtherProgramSavesAllArrive) {
    const std::string lockPath = dbPath + ".lock";
    const std::pair<const char*, std::function<bool()>> lockFiles[] = {
        {"usable", [] { return true; }},
        {"a folder", [&] { return std::filesystem::create_directory(lockPath); }},
        {"read-only for the user",
         [&] {
             // Root may write any file: there is nothing to show then.
             if (::geteuid() == 0) return false;
             std::ofstream(lockPath) << "";
             std::filesystem::permissions(lockPath, std::filesystem::perms::owner_read);
             return true;
         }},
    };
    for (const auto& [what, spoil] : lockFiles) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(dbPath);
        std::filesystem::remove_all(lockPath);
        std::filesystem::remove_all(dir.File("stop"));
        reports.clear();
        if (!spoil()) continue;
        QProcess saver;
        const std::string stopFile = dir.File("stop");
        saver.start(ORGANIZER_LIKE_SAVER_PATH,
                    {QString::fromStdString(dbPath), QString::fromStdString(stopFile),
                     QString::fromStdString(Private())});
        ASSERT_TRUE(saver.waitForStarted());
        for (int i = 0; i < 200; ++i) {
            documents.AddNewDocument("Work", "drop", "text " + std::to_string(i));
        }
        std::ofstream(stopFile) << "";
        ASSERT_TRUE(saver.waitForFinished(60000));
        EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().toStdString();
        EXPECT_GT(saver.readAllStandardOutput().trimmed().toInt(), 0);
        EXPECT_EQ(reports.size(), std::string(what) == "usable" ? 0u : 1u);

        const auto stored = Documents();
        EXPECT_EQ(stored.size(), 201u);
        EXPECT_EQ(stored.at("Work_drop").text, "text 0");
        EXPECT_EQ(stored.at("Work_drop 199").text, "text 199");
        EXPECT_TRUE(stored.contains("Inbox_Open"));
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("1.")) << entry.path();
        }
    }
}

}  // namespace
