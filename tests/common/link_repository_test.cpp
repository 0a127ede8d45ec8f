/*
 * Runs the link repository against a real database file in a temporary folder. Repository() hands
 * it a factory whose databases report back into the fixture's fields, so a test can see whether
 * the busy count was held while a file was open and whether a failed close was reported. What was
 * stored is checked either raw through Records() or as the repository reads it through ReadAll()
 * and Shown(). Locks and file access are passed in, which lets tests play a second program or a
 * full disk.
 */
#include "common/link_repository.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../fileio/fault_injection_env.h"
#include "common/busy_count.h"
#include "common/document_record.h"
#include "fileio/database_lock.h"
#include "fileio/file_env.h"
#include "store/qdb.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

// links.db in a temporary folder, used through the repository as both programs use it; every
// component it makes is watched for the busy count and for a second report of a failure.
class LinkRepositoryTest : public ::testing::Test {
  protected:
    // The factory keeps env by reference and runs later, so env must outlive the repository
    // returned here.
    common::LinkRepository Repository(fileio::DatabaseLocks& locks,
                                      fileio::FileEnv& env = fileio::FileEnv::Default()) {
        return common::LinkRepository(
            [this, &env] {
                auto db = std::make_unique<store::TQDB>(env);
                // Samples the busy count at the moment a file is assigned. Each assignment
                // overwrites the last sample, so a test that asks about one call must reset the
                // flag first.
                db->OnFileAssigned = [this] { busyInside_ = busy_.Busy(); };
                db->OnCloseError = [this](const std::exception&) { ++closeReports_; };
                return db;
            },
            &busy_, locks, path_);
    }
    // The records as the file holds them, read past the repository.
    std::vector<std::pair<std::string, std::string>> Records() {
        // A plain database without the fixture's hooks, so looking at the file leaves busyInside_
        // and closeReports_ as the repository set them.
        store::TQDB db;
        db.SetFileName(path_);
        std::vector<std::pair<std::string, std::string>> records;
        std::vector<std::string> keys;
        db.ListKeys(keys);
        for (const std::string& key : keys) {
            std::string value;
            EXPECT_TRUE(db.LocateKey(key));
            db.ReadItem(value);
            records.emplace_back(key, value);
        }
        db.Close();
        return records;
    }
    static std::vector<std::string> Shown(const std::vector<common::StoredLink>& links) {
        std::vector<std::string> shown;
        for (const common::StoredLink& link : links)
            shown.push_back(link.key + "=" + link.record.name);
        return shown;
    }

    TempDir dir_;
    // Initialised from dir_, which therefore has to stay declared above it.
    std::string path_ = dir_.File("links.db");
    common::BusyCount busy_;
    bool busyInside_ = false;
    int closeReports_ = 0;
    fileio::DatabaseLocks locks_{fileio::FileEnv::Default(), {}, {}};
};

TEST_F(LinkRepositoryTest, AddingAgainInOtherLettersReplacesTheNameAndKeepsTheFirstKey) {
    common::LinkRepository links = Repository(locks_);
    links.Store("MAILTO:Joe@Example.COM ", {"Joe", {}});
    links.Store("HTTP://Example.com/A", {"First", {}});
    links.Store("http://example.com/a", {"Second", {}});
    links.Store("mailto:joe@example.com", {"Joe Bloggs", {}});
    // Four stores leave two records: web links match without regard to case, and both spellings of
    // the address come down to one key.
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, "HTTP://Example.com/A");
    EXPECT_EQ(records[0].second, common::EncodeLinkRecord({"Second", {}}));
    EXPECT_EQ(records[1].first, "joe@example.com");
    // The length 0x12 is 18: ten letters of the name and four line ends of two bytes. With the
    // four length bytes that makes 22, given explicitly because the zeros would end a plain
    // literal.
    EXPECT_EQ(records[1].second, std::string("\x12\0\0\0Joe Bloggs\r\n\r\n\r\n\r\n", 22));
    EXPECT_TRUE(busyInside_);
    EXPECT_FALSE(busy_.Busy());
}

TEST_F(LinkRepositoryTest, ReadAllGivesEveryLinkInKeyOrderAndPassesOverADamagedRecord) {
    common::LinkRepository links = Repository(locks_);
    links.Store("http://b.org", {"B", {}});
    links.Store("Joe@Example.com", {"Joe|Bloggs", {}});
    links.Store("HTTP://a.org", {"A", {}});
    {
        store::TQDB db;
        db.SetFileName(path_);
        // The value comes first, then the key. The record announces 0x40 (64) bytes but only five
        // follow, so it cannot be decoded; its link is still listed below, with an empty name.
        db.AddItem(std::string("\x40\0\0\0short", 9), "http://damaged.org");
        db.Close();
    }
    // The stores above have already set this; without the reset the check after ReadAll() would
    // pass whatever ReadAll() did.
    busyInside_ = false;
    EXPECT_EQ(Shown(links.ReadAll()),
              (std::vector<std::string>{"HTTP://a.org=A", "http://b.org=B",
                                        "http://damaged.org=", "joe@example.com=Joe|Bloggs"}));
    EXPECT_TRUE(busyInside_);
    EXPECT_FALSE(busy_.Busy());
}

TEST_F(LinkRepositoryTest, ReadingAListNobodyWroteMakesNoFile) {
    EXPECT_TRUE(Repository(locks_).ReadAll().empty());
    EXPECT_FALSE(std::filesystem::exists(path_));
    // No lock file either, since reading takes no lock.
    EXPECT_FALSE(std::filesystem::exists(fileio::DatabaseLockPath(path_)));
}

TEST_F(LinkRepositoryTest, DeleteRemovesOnlyItsKeyAndAMissingKeyChangesNothing) {
    common::LinkRepository links = Repository(locks_);
    links.Store("http://a.org", {"A", {}});
    links.Store("bob@example.org", {"Bob", {}});
    links.Delete("HTTP://A.ORG");
    links.Delete("http://none.org");
    EXPECT_EQ(Shown(links.ReadAll()), (std::vector<std::string>{"bob@example.org=Bob"}));
    EXPECT_FALSE(busy_.Busy());
}

// Another program holds the database for longer than the wait: a change fails, changes
// nothing and leaves the busy count free; reading goes on, as it takes no lock.
TEST_F(LinkRepositoryTest, AChangeWhileAnotherProgramHoldsTheLockFailsAndChangesNothing) {
    Repository(locks_).Store("http://a.org", {"A", {}});
    const fileio::FileStamp before = fileio::FileEnv::Default().Stat(path_);
    // A separate set of locks stands for the other program; held keeps the database locked to the
    // end of the test, also during the final ReadAll().
    fileio::DatabaseLocks other(fileio::FileEnv::Default(), {}, {}, 0ms);
    fileio::DatabaseLock held(other, path_);

    // A short wait keeps the two expected failures from slowing the test.
    fileio::DatabaseLocks impatient(fileio::FileEnv::Default(), {}, {}, 50ms);
    common::LinkRepository waiting = Repository(impatient);
    EXPECT_THROW(waiting.Store("http://a.org", {"Changed", {}}), fileio::EDatabaseInUse);
    EXPECT_FALSE(busy_.Busy());
    EXPECT_THROW(waiting.Delete("http://a.org"), fileio::EDatabaseInUse);
    EXPECT_FALSE(busy_.Busy());
    EXPECT_EQ(fileio::FileEnv::Default().Stat(path_), before);
    EXPECT_EQ(Shown(waiting.ReadAll()), (std::vector<std::string>{"http://a.org=A"}));
}

// A write that fails reaches the caller once; the component goes without reporting its close
// a second time, and the file keeps what it held.
TEST_F(LinkRepositoryTest, AFailedWriteIsReportedOnceAndKeepsTheFile) {
    Repository(locks_).Store("http://a.org", {"A", {}});
    // Only the database gets this environment; locks_ stays on the default one, so the failure
    // comes from writing the data and not from taking the lock.
    fileio::FaultInjectionEnv full;
    full.FailWriteAfterBytes(0);
    common::LinkRepository links = Repository(locks_, full);
    EXPECT_ANY_THROW(links.Store("http://b.org", {"B", {}}));
    // The exception from Store() is the one report; a count here would mean the user is told
    // twice.
    EXPECT_EQ(closeReports_, 0);
    EXPECT_FALSE(busy_.Busy());
    EXPECT_EQ(Shown(Repository(locks_).ReadAll()), (std::vector<std::string>{"http://a.org=A"}));
}

}  // namespace
