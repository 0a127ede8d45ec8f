// The organizer's program block: the splash, the main window, the hold, the event loop.
#include <QLocale>
#include <QWindow>
#include <memory>

#include "organizer/main_form.h"
#include "organizer/power_search_form.h"
#include "organizer/splash_form.h"
#include "platform/app_paths.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "store/file_env.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    app.SetTitle("Corrim Vesk");

    platform::SystemClock clock;
    platform::QtSoundPlayer sounds;
    auto splash = std::make_unique<TSplashForm>();

    OrganizerContext context;
    context.programDir = platform::ProgramDir();
    context.dataFolder = platform::DataFolder();
    context.settingsFile = platform::SettingsFilePath();
    context.clock = &clock;
    context.fileEnv = &store::FileEnv::Default();
    context.locale = QLocale::system();
    context.onClosed = [] { QCoreApplication::quit(); };
    context.sounds = &sounds;
    TForm1 form(std::move(context));

    // The power-search window lives beside the main window; it goes after the main window
    // has closed, so its settings are written after the main window's.
    TESearchForm searchForm(form);
    form.SetSearchForm(&searchForm);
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

    form.show();
    return app.exec();
}
