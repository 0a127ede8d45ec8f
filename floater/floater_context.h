// What the floater's windows are given from outside: where its files are and the services
// they use. The program block fills it; tests give temporary folders and fakes.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "fileio/database_lock.h"
#include "fileio/file_env.h"
#include "platform/clock.h"
#include "platform/sounds.h"

struct FloaterContext {
    std::string programDir;    // ends with "/": where the organizer's program is
    std::string dataFolder;    // ends with "/": corrim.db, links.db, corrim.tre
    std::string settingsFile;  // CV.INI
    fileio::FileEnv* fileEnv = nullptr;
    platform::Clock* clock = nullptr;
    platform::SoundPlayer* sounds = nullptr;
    // Where the databases are locked when a lock file beside one cannot be used; empty: the
    // user's private runtime folder (asked only then).
    std::string lockFolder;
    // How long an operation waits for the other program's hold of a database.
    std::chrono::milliseconds lockWait = fileio::DatabaseLocks::kWait;
    // Run when the window has closed: ends the program.
    std::function<void()> onClosed;
};
