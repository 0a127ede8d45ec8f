// Starting the programs beside the organizer and opening its help page. Programs are started
// directly with their arguments, never through a shell.
#include <QFileInfo>
#include <QProcess>

#include "organizer/main_form.h"
#include "platform/application.h"
#include "platform/shell_open.h"

namespace {

constexpr char kFloater[] = "floater";
constexpr char kPontrel[] = "pontrel";

void ReportLaunchError(const std::string& name) {
    if (platform::Application* app = platform::Application::Instance()) {
        app->messages().Inform("Error launching " + name + "!");
    }
}

}  // namespace

void TForm1::AppToExecute(const std::string& fileName) {
    const QString dir = QString::fromStdString(ProgramDir);
    if (!QProcess::startDetached(dir + QString::fromStdString(fileName), {}, dir)) {
        ReportLaunchError(fileName);
    }
}

void TForm1::LaunchFloater1Click() {
    AppToExecute(kFloater);
}

void TForm1::LaunchPontrelClick() {
    if (QFileInfo::exists(QString::fromStdString(ProgramDir + kPontrel))) AppToExecute(kPontrel);
}

void TForm1::Contents1Click() {
    platform::Application* app = platform::Application::Instance();
    const std::string name = app != nullptr ? app->HelpFile() : std::string();
    const std::string page = ProgramDir + name;
    // The desktop's viewer opens the page; a missing page is reported like a program that
    // cannot be started, as the viewer would only fail later and out of sight.
    if (name.empty() || !QFileInfo::exists(QString::fromStdString(page)) ||
        !platform::OpenWithDesktop(page, ProgramDir)) {
        ReportLaunchError(name.empty() ? page : name);
    }
}
