// The organizer's program block: one instance per user, the splash, the main window, the
// hold, the event loop.
#include <QLocale>
#include <QLoggingCategory>
#include <QWindow>
#include <memory>

#include "common/leftover_cleanup.h"
#include "desktop/applicata.h"
#include "desktop/program_ids.h"
#include "fileio/file_env.h"
#include "organizer/search/power_search_form.h"
#include "organizer/search/search_controller.h"
#include "organizer/splash_form.h"
#include "organizer/window/main_form.h"
#include "platform/app_paths.h"
#include "platform/application.h"
#include "platform/bitmaps.h"
#include "platform/clock.h"

namespace {

// Off unless switched on (QT_LOGGING_RULES="corrim.instance.debug=true"): the parameters that
// later starts hand over, which the organizer itself does not act on.
Q_LOGGING_CATEGORY(lcInstance, "corrim.instance", QtInfoMsg)

}  // namespace

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    app.SetTitle("Corrim Vesk");

    desktop::TApplicata applicata(app);
    applicata.SetTitle("Corrim Vesk Organizer");
    applicata.SetHint("Corrim Vesk Organizer");
    applicata.SetHelpFile("corrim.html");
    applicata.SetIcon(platform::ApplicationIcon());
    applicata.SetProgramID(desktop::kOrganizerProgramID);
    applicata.OnParams = [](desktop::TApplicata&, const std::vector<std::string>& parameters) {
        std::string list;
        for (const std::string& p : parameters) list += "[" + p + "]";
        qCDebug(lcInstance, "parameters handed over: %s", list.c_str());
    };
    // A later start has handed its parameters over and brought this one to the front: it ends
    // before it shows anything.
    if (!applicata.Start()) return 0;

    platform::SystemClock clock;
    platform::QtSoundPlayer sounds;
    auto splash = std::make_unique<TSplashForm>();

    OrganizerContext context;
    context.programDir = platform::ProgramDir();
    context.dataFolder = platform::DataFolder();
    context.settingsFile = platform::SettingsFilePath();
    context.clock = &clock;
    context.fileEnv = &fileio::FileEnv::Default();
    context.locale = QLocale::system();
    context.onClosed = [] { QCoreApplication::quit(); };
    context.sounds = &sounds;
    // Only the one running organizer gets here; what dead processes left behind goes now.
    common::RemoveLeftoverTemporaries(*context.fileEnv, context.dataFolder, context.settingsFile);
    TForm1 form(std::move(context));

    // The power-search window lives beside the main window; it goes after the main window
    // has closed, so its settings are written after the main window's.
    TESearchForm searchForm(form.Documents(), form.SearchArea(), form.Context());
    form.SearchArea().SetSearchForm(&searchForm);
    app.SetCloseHandler([&form] { form.close(); });

    splash->show();
    // Painted before the hold, which lets no events run.
    for (int i = 0; i < 10 && !splash->windowHandle()->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    HoldSplash(clock, TSplashForm::kHold);
    splash.reset();

    // From now on later starts bring the main window to the front; during the splash there
    // is nothing of it to show yet.
    applicata.SetMainWindow(&form);
    form.show();
    return app.exec();
}
