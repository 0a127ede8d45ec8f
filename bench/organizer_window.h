// A main window over a folder of the benchmark's own: the program folder, data/ and CV.INI
// inside it, the system clock and the US English locale, so that every run sees the same.
#pragma once

#include <QLocale>
#include <memory>
#include <string>

#include "fileio/file_env.h"
#include "organizer/window/main_form.h"
#include "platform/clock.h"

namespace bench {

// folder ends without "/"; the window is not shown yet.
inline std::unique_ptr<TForm1> OrganizerWindow(const std::string& folder, platform::Clock& clock) {
    OrganizerContext context;
    context.programDir = folder + "/";
    context.dataFolder = folder + "/data/";
    context.settingsFile = folder + "/CV.INI";
    context.clock = &clock;
    context.fileEnv = &fileio::FileEnv::Default();
    context.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return std::make_unique<TForm1>(std::move(context));
}

}  // namespace bench
