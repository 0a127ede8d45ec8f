// What the main window takes from outside: where its files are, the clock, the file system
// that the databases go through, the locale of shown dates, where printing and spelling look,
// and what ends the run.
#pragma once

#include <QLocale>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fileio/database_lock.h"
#include "fileio/file_env.h"
#include "platform/clock.h"
#include "platform/sounds.h"
#include "text_engines/print/document_printer.h"

struct OrganizerContext {
    std::string programDir;    // folder of the program, ending with "/"
    std::string dataFolder;    // folder of corrim.db and its companions, ending with "/"
    std::string settingsFile;  // CV.INI
    platform::Clock* clock = nullptr;
    fileio::FileEnv* fileEnv = nullptr;
    QLocale locale;
    // Plays the alarm; none keeps the program silent.
    platform::SoundPlayer* sounds = nullptr;
    // Where printing goes; none for the system's default printer (tests print to files).
    text_engines::PrinterFactory printers;
    // The folders of the spelling dictionaries; none for the system's.
    std::vector<std::string> dictionaryFolders;
    // The remote-access library that dial-up networking is loaded from (tests give a double).
    std::string rasLibrary = "rasapi32.dll";
    // Where the databases are locked when a lock file beside one cannot be used; empty: the
    // user's private runtime folder (asked only then).
    std::string lockFolder;
    // How long an operation waits for the other program's hold of a database.
    std::chrono::milliseconds lockWait = fileio::DatabaseLocks::kWait;
    // Called once the main window has closed for good.
    std::function<void()> onClosed;
};
