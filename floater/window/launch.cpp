// Starting the organizer from the floater's menu: the program beside the floater, started
// directly, never through a shell.
#include <QProcess>

#include "floater/window/floater_form.h"
#include "platform/application.h"

void TFloaterForm::LaunchMain() {
    const QString dir = QString::fromStdString(context_.programDir);
    if (!QProcess::startDetached(dir + "corrim", {}, dir)) {
        if (platform::Application* app = platform::Application::Instance()) {
            app->messages().Inform("Error launching Corrim Vesk Organizer!");
        }
    }
}
