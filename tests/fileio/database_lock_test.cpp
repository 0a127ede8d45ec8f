#include "fileio/database_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string TempDatabase() {
    return (std::filesystem::temp_directory_path() /
            ("corrim-lock-test-" + std::to_string(::getpid()) + ".db"))
        .string();
}

TEST(DatabaseLockTest, ASecondHolderWaitsForTheFirstAndGoesOnWithoutItAfterTheWait) {
    const std::string db = TempDatabase();
    EXPECT_EQ(fileio::DatabaseLockPath(db), db + ".lock");
    {
        auto first = std::make_unique<fileio::DatabaseLock>(db);
        ASSERT_TRUE(first->Held());
        // Held elsewhere for longer than the wait: the operation goes on without the lock.
        EXPECT_FALSE(fileio::DatabaseLock(db, 50ms).Held());

        std::atomic<bool> gotIt{false};
        std::thread second([&] { gotIt = fileio::DatabaseLock(db, 10s).Held(); });
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(gotIt);
        first.reset();
        second.join();
        EXPECT_TRUE(gotIt);
    }
    EXPECT_TRUE(fileio::DatabaseLock(db, 0ms).Held());
    std::filesystem::remove(fileio::DatabaseLockPath(db));
}

}  // namespace
