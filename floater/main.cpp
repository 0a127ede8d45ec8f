// The floater's program block: one instance per user, the window and the importer beside
// it, the event loop.
#include "common/leftover_cleanup.h"
#include "desktop/applicata.h"
#include "desktop/program_ids.h"
#include "fileio/file_env.h"
#include "floater/importer/define_data_form.h"
#include "floater/window/floater_form.h"
#include "platform/app_paths.h"
#include "platform/application.h"
#include "platform/bitmaps.h"
#include "platform/clock.h"
#include "platform/sounds.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    app.SetHelpFile("corrim.html");
    app.SetTitle("Corrim Vesk Floater");

    desktop::TApplicata applicata(app);
    applicata.SetTitle("Corrim Vesk Floater");
    applicata.SetHint("Corrim Vesk Floater");
    applicata.SetHelpFile("corrim.html");
    applicata.SetIcon(platform::ApplicationIcon());
    applicata.SetProgramID(desktop::kFloaterProgramID);
    // A floater already runs: it has come to the front, and this one ends unseen.
    if (!applicata.Start()) return 0;

    platform::SystemClock clock;
    platform::QtSoundPlayer sounds;
    FloaterContext context;
    context.programDir = platform::ProgramDir();
    context.dataFolder = platform::DataFolder();
    context.settingsFile = platform::SettingsFilePath();
    context.fileEnv = &fileio::FileEnv::Default();
    context.clock = &clock;
    context.sounds = &sounds;
    context.onClosed = [] { QCoreApplication::quit(); };
    // What dead processes left behind goes now; a running organizer's files stay.
    common::RemoveLeftoverTemporaries(*context.fileEnv, context.dataFolder, context.settingsFile);

    TFloaterForm form(std::move(context));
    TDefineDataForm importer(form.TreeView1(), form.FolderIcon(), form.Documents(),
                             form.LockWaiting());
    form.SetImporter(&importer);
    app.SetCloseHandler([&form] { form.close(); });
    applicata.SetMainWindow(&form);
    form.show();
    return app.exec();
}
