#include "fileio/database_lock.h"

#include <cerrno>
#include <thread>

#include "fileio/file_path.h"

namespace fileio {

namespace {

constexpr std::chrono::milliseconds kRetryPause{2};

// Two bytes of the lock file are locked in turn. The operation itself holds byte 1. A waiter
// first takes byte 0, the turn, and keeps it while it waits for byte 1; a program that has
// just ended an operation must take the turn before its next one, so it cannot take byte 1
// again and again while the other waits.
constexpr int64_t kTurnByte = 0;
constexpr int64_t kOperationByte = 1;

// The pauses of one wait: the program's begin before the first, its end after the last.
class WaitPauses {
  public:
    explicit WaitPauses(const DatabaseLocks::Waiting& waiting) : waiting_(waiting) {}
    ~WaitPauses() {
        if (begun_ && waiting_.end) waiting_.end();
    }
    WaitPauses(const WaitPauses&) = delete;
    WaitPauses& operator=(const WaitPauses&) = delete;

    // False when the user gave the wait up.
    bool Pause() {
        if (givenUp_) return false;
        if (!begun_) {
            begun_ = true;
            if (waiting_.begin) waiting_.begin();
        }
        std::this_thread::sleep_for(kRetryPause);
        givenUp_ = waiting_.pass && !waiting_.pass();
        return !givenUp_;
    }

  private:
    const DatabaseLocks::Waiting& waiting_;
    bool begun_ = false;
    bool givenUp_ = false;
};

bool LockBefore(File& file, int64_t byte, std::chrono::steady_clock::time_point deadline,
                WaitPauses& pauses) {
    while (!file.TryLockByte(byte, true)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (!pauses.Pause()) return false;
    }
    return true;
}

// What the lock file's permissions and group follow: the database, or before it exists, its
// folder.
std::string LockModel(FileEnv& env, const std::string& databasePath) {
    return env.Exists(databasePath) ? databasePath : FolderOf(databasePath);
}

}  // namespace

std::string DatabaseLockPath(const std::string& databasePath) {
    return databasePath + ".lock";
}

DatabaseLocks::DatabaseLocks(FileEnv& env, std::function<std::string()> fallbackFolder,
                             Report report, std::chrono::milliseconds wait)
    : env_(env),
      fallbackFolder_(std::move(fallbackFolder)),
      report_(std::move(report)),
      wait_(wait) {}

std::string DatabaseLocks::FallbackLockPath(const std::string& databasePath) {
    std::string folder = fallbackFolder_ ? fallbackFolder_() : std::string();
    if (folder.empty()) return {};
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The database file itself gets a new inode at every write; its folder keeps one.
    const FileStamp place = env_.Stat(FolderOf(databasePath));
    if (!place.exists) return {};
    return folder + "/db-" + std::to_string(place.device) + "-" + std::to_string(place.inode) +
           "-" + BaseNameOf(databasePath) + ".lock";
}

void DatabaseLocks::ReportOnce(const std::string& lockPath, const std::string& cause,
                               const std::string& instead) {
    if (!reported_.insert(lockPath).second || !report_) return;
    report_("The lock file " + lockPath + " cannot be used (" + cause + "); " +
            (instead.empty() ? std::string("the database is not changed.")
                             : "the programs lock " + instead + " instead."));
}

DatabaseLock::DatabaseLock(DatabaseLocks& locks, const std::string& databasePath) {
    FileEnv& env = locks.env_;
    const std::string beside = DatabaseLockPath(databasePath);
    try {
        file_ = env.OpenLockFile(beside, LockModel(env, databasePath));
        path_ = beside;
        if (Take(*file_, locks)) return;
        file_.reset();
        throw EDatabaseInUse();
    } catch (const FileSystemError& e) {
        file_.reset();
        path_.clear();
        // Nobody can write a database there, so nothing needs to be excluded.
        if (e.code() == EROFS) return;
        const std::string instead = locks.FallbackLockPath(databasePath);
        locks.ReportOnce(beside, ErrorText(e.code()), instead);
        if (instead.empty()) throw;
        const std::string model = FolderOf(instead);
        file_ = env.OpenLockFile(instead, model);
        path_ = instead;
        if (Take(*file_, locks)) return;
        file_.reset();
        throw EDatabaseInUse();
    }
}

DatabaseLock::~DatabaseLock() = default;

bool DatabaseLock::Take(File& file, DatabaseLocks& locks) {
    const auto deadline = std::chrono::steady_clock::now() + locks.wait_;
    WaitPauses pauses(locks.waiting_);
    const bool turn = LockBefore(file, kTurnByte, deadline, pauses);
    const bool held = LockBefore(file, kOperationByte, deadline, pauses);
    if (turn) file.TryLockByte(kTurnByte, false);
    return held;
}

}  // namespace fileio
