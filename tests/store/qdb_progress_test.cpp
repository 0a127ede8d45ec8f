// Progress reports of long operations, the event pump at each step, and calls that come
// back into the database from the pump.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "store/qdb.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::TempDir;
using Report = std::pair<int, TProgressOrigin>;

// Records what TQDB sends to ProgressUpdate and ProcessMessages while it loads, saves, lists and
// compacts. Fill writes a file of known size with an unwatched component; Watch then hooks the
// counters to a second one, before the open to catch the index load or after it to leave the load
// out. The counters live in the fixture and so outlast a test's local TQDB, whose destructor may
// still report. The last test uses the pump itself to call back into the busy component.
class QdbProgressTest : public ::testing::Test {
  protected:
    void Fill(int items) {
        TQDB db;
        db.SetFileName(name);
        // Starting at 100 keeps the numbers at three digits, so text order equals number order for
        // up to 900 items.
        for (int i = 0; i < items; ++i) db.AddItem("x", "key " + std::to_string(100 + i));
    }

    void Watch(TQDB& db) {
        db.ProcessMessages = [this] { ++pumps; };
        db.ProgressUpdate = [this](int percent, TProgressOrigin kind) {
            reports.emplace_back(percent, kind);
        };
    }

    std::vector<Report> Expected(std::vector<int> percents, TProgressOrigin kind) {
        std::vector<Report> out;
        for (int p : percents) out.emplace_back(p, kind);
        return out;
    }

    TempDir dir;
    std::string name = dir.File("progress.db");
    int pumps = 0;
    std::vector<Report> reports;
};

TEST_F(QdbProgressTest, IndexLoadOfTwentyFiveEntries) {
    Fill(25);
    TQDB db;
    Watch(db);
    db.SetFileName(name);
    // The numbers fit a step at each third entry: 3, 6 and on to 24 give eight reports, 10 to 80.
    // The closing 0 comes without a pump, hence nine reports but eight pumps.
    EXPECT_EQ(reports, Expected({10, 20, 30, 40, 50, 60, 70, 80, 0}, TProgressOrigin::kIndexLoad));
    EXPECT_EQ(pumps, 8);
}

TEST_F(QdbProgressTest, IndexSaveStartsAtPositionZero) {
    Fill(25);
    TQDB db;
    db.SetFileName(name);
    Watch(db);
    db.Close();
    // Steps at positions 0, 3 and on to 24 make nine, one more than on loading.
    EXPECT_EQ(reports,
              Expected({0, 10, 20, 30, 40, 50, 60, 70, 80, 0}, TProgressOrigin::kIndexSave));
    EXPECT_EQ(pumps, 9);
}

TEST_F(QdbProgressTest, KeyListingAndCompaction) {
    Fill(5);
    TQDB db;
    db.SetFileName(name);
    Watch(db);
    std::vector<std::string> keys;
    db.ListKeys(keys);
    EXPECT_EQ(reports, Expected({10, 20, 30, 40, 50, 0}, TProgressOrigin::kKeyListing));
    reports.clear();
    db.CompactData();
    EXPECT_EQ(reports, Expected({10, 20, 30, 40, 50, 0}, TProgressOrigin::kCompaction));
}

// A pump that tries to use the database it is called from.
TEST_F(QdbProgressTest, CallsFromThePumpAreRefused) {
    Fill(25);
    TQDB db;
    int refused = 0;
    std::string what;
    auto tryEverything = [&] {
        const std::vector<std::function<void()>> calls = {
            [&] { db.AddItem("intruder", "zzz"); },
            [&] { db.LocateKey("key 100"); },
            [&] {
                std::string s;
                db.ReadItem(s);
            },
            [&] { db.CompactData(); },
            [&] { db.SetFileName(""); },
            [&] { db.SetFileName(dir.File("other.db")); },
            [&] {
                std::vector<std::string> keys;
                db.ListKeys(keys);
            },
        };
        for (const auto& call : calls) {
            try {
                call();
            } catch (const EQDBBusy& e) {
                ++refused;
                what = e.what();
            }
        }
    };
    db.ProcessMessages = tryEverything;
    db.SetFileName(name);  // load
    // Eight pumps during the load, with seven calls refused in each, make 56.
    EXPECT_EQ(refused, 8 * 7);
    EXPECT_EQ(what, "The database is busy");
    EXPECT_EQ(db.Count(), 25);
    EXPECT_FALSE(db.LocateKey("zzz"));

    refused = 0;
    std::vector<std::string> keys;
    db.ListKeys(keys);
    EXPECT_EQ(refused, 8 * 7);
    EXPECT_EQ(keys.size(), 25u);

    refused = 0;
    db.CompactData();
    EXPECT_GT(refused, 0);

    refused = 0;
    db.Close();
    EXPECT_EQ(refused, 9 * 7);
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.db")));
    // The pump refers to locals declared after db, which are destroyed before it, so it must be
    // unhooked before db's destructor closes the file.
    db.ProcessMessages = nullptr;
    db.SetFileName(name);
    EXPECT_EQ(db.Count(), 25);
}

}  // namespace
}  // namespace store
