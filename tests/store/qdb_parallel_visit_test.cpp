// Items visited from several threads: every wanted item once with its bytes, plain and
// protected files read on worker threads, compressed items and a changed file on the calling
// thread; a file cut short gives the store's error, and what a visitor or the waiting hook
// throws reaches the caller once every thread has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "store/qdb.h"
#include "tests/store/qdb_session_files.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

using store::testing::kSessionFileKinds;
using store::testing::kSessionItems;
using store::testing::PrepareForKind;
using store::testing::SessionContents;
using store::testing::SessionFileBytes;
using store::testing::SessionFileKind;
using store::testing::TempDir;
using store::testing::WriteBytes;

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// What the visits saw, guarded as the caller must guard it.
struct Seen {
    std::mutex mutex;
    std::vector<int> visits = std::vector<int>(kSessionItems + 1, 0);
    std::set<std::thread::id> threads;
    std::vector<std::string> wrong;
};

class QdbParallelVisitTest : public ::testing::TestWithParam<SessionFileKind> {
  protected:
    void SetUp() override {
        WriteBytes(name, SessionFileBytes(GetParam()));
        PrepareForKind(db, GetParam());
        db.SetFileName(name);
    }
    // Visits with the given limit and threads, checking each head against the contents.
    void Visit(Seen& seen, std::size_t limit, int threads,
               const std::function<bool(int32_t)>& wanted = {}) {
        db.VisitItemHeadsInParallel(
            limit, threads,
            [&](int32_t position, std::string_view head, int64_t size) {
                const std::string whole =
                    position < kSessionItems ? SessionContents(position) : "fresh contents";
                const std::lock_guard<std::mutex> lock(seen.mutex);
                ++seen.visits[static_cast<std::size_t>(position)];
                seen.threads.insert(std::this_thread::get_id());
                if (head != std::string_view(whole).substr(0, limit) ||
                    size != static_cast<int64_t>(whole.size())) {
                    seen.wrong.push_back(std::to_string(position));
                }
            },
            {}, wanted);
    }
    bool ReadOnWorkers() const { return !GetParam().compressed; }

    TempDir dir;
    std::string name = dir.File("corrim.db");
    TQDB db;
};

TEST_P(QdbParallelVisitTest, EveryWantedItemOnceWithItsBytes) {
    const std::thread::id caller = std::this_thread::get_id();
    for (const int threads : {1, 3, 8}) {
        for (const std::size_t limit : {std::size_t{9}, kAll}) {
            Seen seen;
            Visit(seen, limit, threads);
            EXPECT_EQ(std::count(seen.visits.begin(), seen.visits.end() - 1, 1), kSessionItems)
                << threads << " threads";
            EXPECT_EQ(seen.wrong, std::vector<std::string>{});
            const bool onWorkers = threads > 1 && ReadOnWorkers();
            EXPECT_EQ(seen.threads.count(caller) == 0, onWorkers) << threads << " threads";
        }
    }
    Seen chosen;
    Visit(chosen, 4, 4, [](int32_t position) { return position % 100 == 7; });
    EXPECT_EQ(chosen.visits[7] + chosen.visits[107] + chosen.visits[207], 3);
    EXPECT_EQ(std::count(chosen.visits.begin(), chosen.visits.end(), 0), kSessionItems + 1 - 3);

    // After a change the items come from the working data file, on the calling thread.
    db.AddItem("fresh contents", "Notes_zz");
    Seen changed;
    Visit(changed, kAll, 4);
    EXPECT_EQ(std::count(changed.visits.begin(), changed.visits.end(), 1), kSessionItems + 1);
    EXPECT_EQ(changed.wrong, std::vector<std::string>{});
    EXPECT_EQ(changed.threads, std::set<std::thread::id>{caller});
}

TEST_P(QdbParallelVisitTest, AFileCutShortGivesTheStoresError) {
    ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(std::filesystem::file_size(name) / 2)),
              0);
    try {
        Seen seen;
        Visit(seen, kAll, 4);
        FAIL() << "read past the end of the file";
    } catch (const EQDBError& e) {
        EXPECT_EQ(std::string(e.what()), "The file " + name + " is not a valid QDB file");
    }
}

TEST_P(QdbParallelVisitTest, WhatAVisitorOrTheWaitingHookThrowsReachesTheCaller) {
    auto throwAt = [](int32_t at) {
        return [at](int32_t position, std::string_view, int64_t) {
            if (position == at) throw std::runtime_error("visitor failed");
        };
    };
    EXPECT_THROW(db.VisitItemHeadsInParallel(kAll, 4, throwAt(kSessionItems / 2)),
                 std::runtime_error);
    if (ReadOnWorkers()) {
        // The hook runs on the calling thread while the workers are held at their first item.
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> waited{false};
        std::atomic<bool> hookOnCaller{false};
        EXPECT_THROW(db.VisitItemHeadsInParallel(
                         kAll, 4,
                         [&](int32_t, std::string_view, int64_t) {
                             const auto deadline =
                                 std::chrono::steady_clock::now() + std::chrono::seconds(10);
                             while (!waited && std::chrono::steady_clock::now() < deadline) {
                                 std::this_thread::yield();
                             }
                         },
                         [&] {
                             hookOnCaller = std::this_thread::get_id() == caller;
                             waited = true;
                             throw std::runtime_error("hook failed");
                         }),
                     std::runtime_error);
        EXPECT_TRUE(hookOnCaller);
    }
    // Nothing is left busy or half-read: the component goes on.
    Seen seen;
    Visit(seen, kAll, 4);
    EXPECT_EQ(std::count(seen.visits.begin(), seen.visits.end() - 1, 1), kSessionItems);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QdbParallelVisitTest, ::testing::ValuesIn(kSessionFileKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace store
