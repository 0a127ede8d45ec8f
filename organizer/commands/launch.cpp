#include "organizer/commands/launch.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/application.h"
#include "platform/shell_open.h"

namespace {

void ReportLaunchError(const std::string& name) {
    if (platform::Application* app = platform::Application::Instance()) {
        app->messages().Inform("Error launching " + name + "!");
    }
}

}  // namespace

void LaunchProgram(const std::string& programDir, const std::string& name) {
    const QString dir = QString::fromStdString(programDir);
    if (!QProcess::startDetached(dir + QString::fromStdString(name), {}, dir)) {
        ReportLaunchError(name);
    }
}

void OpenHelp(const std::string& programDir) {
    platform::Application* app = platform::Application::Instance();
    const std::string name = app != nullptr ? app->HelpFile() : std::string();
    const std::string page = programDir + name;
    // The desktop's viewer opens the page; a missing page is reported like a program that
    // cannot be started, as the viewer would only fail later and out of sight.
    if (name.empty() || !QFileInfo::exists(QString::fromStdString(page)) ||
        !platform::OpenWithDesktop(page, programDir)) {
        ReportLaunchError(name.empty() ? page : name);
    }
}
