// The lock that both programs take around each operation on a shared database (open, work,
// close), so that one program's open-change-close never interleaves with another's. No write
// happens without it: an operation that does not get it in time fails and changes nothing.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "fileio/file_env.h"

namespace fileio {

// The lock file beside a database: its path with ".lock" appended.
std::string DatabaseLockPath(const std::string& databasePath);

// The other program held the database for longer than the wait.
class EDatabaseInUse : public std::runtime_error {
  public:
    EDatabaseInUse()
        : std::runtime_error("The database is in use by another program; try again.") {}
};

// How one program locks its databases: the file door the lock files go through, how long an
// operation waits, and the lock taken where a lock file beside a database cannot be used (a
// folder of that name, a file the user may not write, a file system without locks): a file in
// the user's private folder named after the database's folder (device and inode) and name,
// which every program of the user finds under the same name. That a lock file cannot be used
// is reported once per lock file, with its path and the cause.
class DatabaseLocks {
  public:
    using Report = std::function<void(const std::string& message)>;

    // How long an operation waits for the other program's operation to end.
    static constexpr std::chrono::milliseconds kWait{5000};

    // fallbackFolder gives the private folder (asked only when it is needed; empty: none).
    DatabaseLocks(FileEnv& env, std::function<std::string()> fallbackFolder, Report report,
                  std::chrono::milliseconds wait = kWait);

    FileEnv& Env() const { return env_; }
    std::chrono::milliseconds Wait() const { return wait_; }

    // How the program lives through a wait for the other program: begin once the lock is not
    // had at the first try, a pass between two tries (the window repaints there; false: the
    // user gave the wait up, and the operation fails as if the wait had run out), end once
    // the wait is over, however. Each may be empty.
    struct Waiting {
        std::function<void()> begin;
        std::function<bool()> pass;
        std::function<void()> end;
    };
    void SetWaiting(Waiting waiting) { waiting_ = std::move(waiting); }

  private:
    friend class DatabaseLock;

    // The lock file of the private folder for a database.
    std::string FallbackLockPath(const std::string& databasePath);
    void ReportOnce(const std::string& lockPath, const std::string& cause,
                    const std::string& instead);

    FileEnv& env_;
    std::function<std::string()> fallbackFolder_;
    Report report_;
    std::chrono::milliseconds wait_;
    Waiting waiting_;
    std::set<std::string> reported_;
};

class DatabaseLock {
  public:
    // Waits up to the locks' wait for the database's lock; throws EDatabaseInUse when it is
    // not had then, and FileSystemError when no lock can be taken at all. A database on a
    // read-only file system needs none: nobody can write it.
    DatabaseLock(DatabaseLocks& locks, const std::string& databasePath);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // The file whose lock is held; empty when none was needed.
    const std::string& LockPath() const { return path_; }

  private:
    // Takes the lock of an open lock file within the locks' wait.
    static bool Take(File& file, DatabaseLocks& locks);

    std::unique_ptr<File> file_;
    std::string path_;
};

}  // namespace fileio
