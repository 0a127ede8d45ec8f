#include "fileio/database_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "fault_injection_env.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class DatabaseLockTest : public ::testing::Test {
  protected:
    DatabaseLockTest() {
        fs::create_directories(Folder());
        fs::create_directories(Private());
    }
    ~DatabaseLockTest() override { fs::remove_all(root_); }

    std::string Folder() const { return (root_ / "data").string(); }
    std::string Private() const { return (root_ / "private").string(); }
    std::string Database() const { return Folder() + "/corrim.db"; }

    // One program's way of locking: its own object, the same private folder.
    fileio::DatabaseLocks Program(fileio::FileEnv& env, std::chrono::milliseconds wait) {
        return fileio::DatabaseLocks(
            env, [this] { return Private(); },
            [this](const std::string& text) { reports_.push_back(text); }, wait);
    }

    fs::path root_ = fs::temp_directory_path() /
                     ("corrim-lock-test-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<std::string> reports_;
};

// The lock of the other program's operation is waited for; held longer than the wait, the
// operation fails instead of going on without it.
TEST_F(DatabaseLockTest, ASecondHolderWaitsForTheFirstAndFailsAfterTheWait) {
    EXPECT_EQ(fileio::DatabaseLockPath(Database()), Database() + ".lock");
    auto organizer = Program(fileio::FileEnv::Default(), 50ms);
    auto floater = Program(fileio::FileEnv::Default(), 10s);
    auto first = std::make_unique<fileio::DatabaseLock>(organizer, Database());
    EXPECT_EQ(first->LockPath(), Database() + ".lock");
    try {
        fileio::DatabaseLock refused(organizer, Database());
        ADD_FAILURE() << "had a lock that another holds";
    } catch (const fileio::EDatabaseInUse& e) {
        EXPECT_STREQ(e.what(), "The database is in use by another program; try again.");
    }

    std::atomic<bool> gotIt{false};
    std::thread second([&] {
        fileio::DatabaseLock lock(floater, Database());
        gotIt = true;
    });
    EXPECT_FALSE(gotIt);
    first.reset();
    second.join();
    EXPECT_TRUE(gotIt);
    EXPECT_TRUE(reports_.empty());
}

// The program lives through a wait: its begin and end frame the passes, a lock had at the first
// try needs none of them, and a pass that answers false gives the wait up at once.
TEST_F(DatabaseLockTest, AWaitRunsThePassesAndAPassCanGiveItUp) {
    auto other = Program(fileio::FileEnv::Default(), 50ms);
    auto organizer = Program(fileio::FileEnv::Default(), 10s);
    int begun = 0, passes = 0, ended = 0;
    organizer.SetWaiting({[&] { ++begun; },
                          [&] {
                              ++passes;
                              EXPECT_EQ(ended, 0);
                              return passes < 5;
                          },
                          [&] { ++ended; }});
    { fileio::DatabaseLock free(organizer, Database()); }
    EXPECT_EQ(begun + passes + ended, 0);

    fileio::DatabaseLock held(other, Database());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(fileio::DatabaseLock refused(organizer, Database()), fileio::EDatabaseInUse);
    // Given up at the fifth pass, long before the ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(ended, 1);
}

// Whoever may write the database may lock it: the lock file takes its read and write bits and
// its group (of the folder before the database exists).
TEST_F(DatabaseLockTest, TheLockFileTakesTheDatabasesWritersAndGroup) {
    std::ofstream(Database()) << "QDB";
    ASSERT_EQ(::chmod(Database().c_str(), 0664), 0);
    const gid_t group = ::getegid() + 4242;
    if (::chown(Database().c_str(), static_cast<uid_t>(-1), group) != 0) {
        GTEST_SKIP() << "the test may not give the file another group";
    }
    auto locks = Program(fileio::FileEnv::Default(), 0ms);
    { fileio::DatabaseLock lock(locks, Database()); }
    struct stat st;
    ASSERT_EQ(::stat((Database() + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    EXPECT_EQ(st.st_gid, group);

    const std::string links = Folder() + "/links.db";
    ASSERT_EQ(::chmod(Folder().c_str(), 0750), 0);
    { fileio::DatabaseLock lock(locks, links); }
    ASSERT_EQ(::stat((links + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Read and write bits go to exactly the classes that may write the database, whether the lock
// file is new or was left with other bits (by an older version, or before the database's
// mode changed): who may only read the database cannot open the lock file at all.
TEST_F(DatabaseLockTest, TheLockFileGivesItsBitsOnlyToTheDatabasesWriters) {
    const struct {
        unsigned database;
        unsigned lock;
    } cases[] = {{0600, 0600}, {0644, 0600}, {0664, 0660}, {0666, 0666}, {0444, 0600}};
    auto locks = Program(fileio::FileEnv::Default(), 0ms);
    for (const auto& c : cases) {
        for (const bool leftBefore : {false, true}) {
            SCOPED_TRACE(std::to_string(c.database) + (leftBefore ? " over an old lock" : ""));
            fs::remove(Database() + ".lock");
            std::ofstream(Database()) << "QDB";
            ASSERT_EQ(::chmod(Database().c_str(), c.database), 0);
            if (leftBefore) {
                std::ofstream(Database() + ".lock");
                ASSERT_EQ(::chmod((Database() + ".lock").c_str(), 0666), 0);
            }
            { fileio::DatabaseLock lock(locks, Database()); }
            struct stat st;
            ASSERT_EQ(::stat((Database() + ".lock").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, c.lock);
        }
    }
    EXPECT_TRUE(reports_.empty());
}

// As a second user (nobody) who may read a 0644 database: that user cannot open the lock
// file, so cannot hold a lock that keeps the owner out. Needs root to become that user.
TEST_F(DatabaseLockTest, AReaderOfTheDatabaseCannotBlockItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a part of the test as nobody";
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
    std::ofstream(Database()) << "QDB";
    ASSERT_EQ(::chmod(Database().c_str(), 0644), 0);
    auto locks = Program(fileio::FileEnv::Default(), 300ms);
    { fileio::DatabaseLock lock(locks, Database()); }  // the lock file exists from here on

    // The reader takes a read lock on the operation's byte where it can, reports how it went
    // and holds on until the pipe is closed.
    int report[2];
    int hold[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const std::string lockPath = Database() + ".lock";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::close(hold[1]);
        char result = 'u';  // could not become nobody
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const int fd = ::open(lockPath.c_str(), O_RDONLY);
            result = 'o';  // refused at the open
            if (fd >= 0) {
                struct flock request {};
                request.l_type = F_RDLCK;
                request.l_whence = SEEK_SET;
                request.l_start = 1;
                request.l_len = 1;
                result = ::fcntl(fd, F_OFD_SETLK, &request) == 0 ? 'L' : 'l';
            }
        }
        [[maybe_unused]] ssize_t ignored = ::write(report[1], &result, 1);
        char end;
        ignored = ::read(hold[0], &end, 1);
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(hold[0]);
    char result = 0;
    ASSERT_EQ(::read(report[0], &result, 1), 1);
    ASSERT_NE(result, 'u') << "could not become nobody";
    EXPECT_EQ(result, 'o') << "the reader opened the lock file";
    EXPECT_NO_THROW(fileio::DatabaseLock lock(locks, Database()));
    ::close(hold[1]);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A lock file that cannot be used is reported once, with its path and cause; both programs
// then lock the same file of the private folder, named after the database's folder, and still
// exclude each other.
TEST_F(DatabaseLockTest, AnUnusableLockFileIsReportedOnceAndAPrivateOneTakesItsPlace) {
    struct Case {
        const char* what;
        std::function<void(fileio::FaultInjectionEnv&)> spoil;
        const char* cause;
    };
    const std::string lockPath = Database() + ".lock";
    const Case cases[] = {
        {"a folder", [&](auto&) { fs::create_directory(lockPath); }, "Is a directory"},
        {"a FIFO", [&](auto&) { ::mkfifo(lockPath.c_str(), 0600); }, "Not a regular file"},
        {"not writable", [&](auto& env) { env.FailOpenFor(lockPath, EACCES); },
         "Permission denied"},
        {"no locks there", [&](auto& env) { env.FailOpenFor(lockPath, ENOLCK); },
         "No locks available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(lockPath);
        reports_.clear();
        fileio::FaultInjectionEnv env;
        c.spoil(env);
        auto organizer = Program(env, 0ms);
        auto floater = Program(env, 0ms);
        {
            fileio::DatabaseLock held(organizer, Database());
            const fs::path instead = held.LockPath();
            EXPECT_EQ(instead.parent_path(), fs::path(Private()));
            struct stat folder;
            ASSERT_EQ(::stat(Folder().c_str(), &folder), 0);
            EXPECT_EQ(instead.filename(), "db-" + std::to_string(folder.st_dev) + "-" +
                                              std::to_string(folder.st_ino) + "-corrim.db.lock");
            EXPECT_THROW(fileio::DatabaseLock(floater, Database()), fileio::EDatabaseInUse);
        }
        { fileio::DatabaseLock again(organizer, Database()); }
        ASSERT_EQ(reports_.size(), 2u);  // once for each program
        EXPECT_EQ(reports_[0], "The lock file " + lockPath + " cannot be used (" + c.cause +
                                   "); the programs lock " +
                                   fileio::DatabaseLock(floater, Database()).LockPath() +
                                   " instead.");
    }
}

// Nobody can write a database on a read-only file system: it is read without a lock, and
// nothing is reported.
TEST_F(DatabaseLockTest, AReadOnlyFileSystemNeedsNoLock) {
    fileio::FaultInjectionEnv env;
    env.FailOpenFor(".lock", EROFS);
    auto locks = Program(env, 0ms);
    fileio::DatabaseLock lock(locks, Database());
    EXPECT_EQ(lock.LockPath(), "");
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
