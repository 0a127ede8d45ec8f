#include "floater/records/floater_documents.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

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
    std::map<std::string, common::DocumentRecord> Documents() {
        store::TQDB db;
        db.SetFileName(dbPath);
        std::vector<std::string> keys;
        db.ListKeys(keys);
        std::map<std::string, common::DocumentRecord> documents;
        for (const std::string& key : keys) {
            std::string value;
            EXPECT_TRUE(db.LocateKey(key));
            db.ReadItem(value);
            documents[key] = common::DecodeDocumentRecord(value);
        }
        db.Close();
        return documents;
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempDir dir;
    std::string dbPath = dir.File("corrim.db");
    double clock = 40000.25;
    floater::FloaterDocuments documents{fileio::FileEnv::Default(), dbPath, [this] {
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
    auto other = std::make_unique<fileio::DatabaseLock>(dbPath);
    ASSERT_TRUE(other->Held());
    std::thread drop([this] { documents.AddNewDocument("Work", "during", "text"); });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(Documents().contains("Work_during"));
    other.reset();
    drop.join();
    EXPECT_TRUE(Documents().contains("Work_during"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("1.corrim.db")));
}

// 200 drops stored while another program saves and lists the same database in a loop: with
// the lock around every operation, no write is set aside as a "1." file and none is lost.
TEST_F(FloaterDocumentsTest, TwoHundredDropsWhileTheOtherProgramSavesAllArrive) {
    QProcess saver;
    const std::string stopFile = dir.File("stop");
    saver.start(ORGANIZER_LIKE_SAVER_PATH,
                {QString::fromStdString(dbPath), QString::fromStdString(stopFile)});
    ASSERT_TRUE(saver.waitForStarted());
    for (int i = 0; i < 200; ++i) {
        documents.AddNewDocument("Work", "drop", "text " + std::to_string(i));
    }
    std::ofstream(stopFile) << "";
    ASSERT_TRUE(saver.waitForFinished(60000));
    EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().toStdString();
    EXPECT_GT(saver.readAllStandardOutput().trimmed().toInt(), 0);

    const auto stored = Documents();
    EXPECT_EQ(stored.size(), 201u);
    EXPECT_EQ(stored.at("Work_drop").text, "text 0");
    EXPECT_EQ(stored.at("Work_drop 199").text, "text 199");
    EXPECT_TRUE(stored.contains("Inbox_Open"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("1.")) << entry.path();
    }
}

}  // namespace
