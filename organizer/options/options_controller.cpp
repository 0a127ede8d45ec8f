#include "organizer/options/options_controller.h"

#include <QWidget>

#include "common/ini_file.h"
#include "common/protected_secret.h"
#include "common/scope_exit.h"
#include "organizer/editor/text_editor.h"
#include "organizer/main_settings.h"
#include "organizer/options/dial_up.h"
#include "platform/application.h"
#include "platform/wait_cursor.h"

void OptionsController::Options1Click() {
    // The dialog must not hide behind a window kept on top.
    emit dialogShowing(true);
    common::ScopeExit restore([this] { emit dialogShowing(false); });
    try {
        ShowDialog();
    } catch (...) {
        // The first failure is the one reported; the menu is refreshed all the same.
        try {
            emit closed();
        } catch (...) {
        }
        throw;
    }
    // Whatever the result, so that the tray's menu shows what the lists changed.
    emit closed();
}

void OptionsController::ShowDialog() {
    std::optional<TOptionsForm> dialog;
    {
        platform::WaitCursor wait;
        dialog.emplace(*window_.links, window_.parent);
        TOptionsForm::Values values;
        values.settings = *window_.settings;
        // What the options' sections hold now: another program may have written them.
        const common::IniFile& file = *window_.settingsFile;
        const common::IniDocument stored = file.ReadAll().values;
        ReadOptionSettings(file, stored, values.settings);
        // A password that stays sealed is kept as it is; the user is told why it does not
        // open.
        const common::SecretProtector secrets(common::SecretKeyPathFor(file.FileName()),
                                              file.Env());
        const std::string why = secrets.WhyNotOpened(stored.ReadString("EMail", "PW", ""));
        if (!why.empty()) {
            platform::ErrorLater("The SMTP password cannot be opened and is kept as it is: " + why +
                                 ".");
        }
        values.buttonBar = !window_.buttonBar->isHidden();
        values.look = window_.memo->Look();
        dialog->FormShow(values, DialUpEntries(window_.rasLibrary));
    }
    if (dialog->exec() == QDialog::Accepted) FormClose(dialog->Result());
}

void OptionsController::FormClose(const TOptionsForm::Values& values) {
    MainSettings& s = *window_.settings;
    const MainSettings& chosen = values.settings;
    window_.buttonBar->setVisible(values.buttonBar);

    // The whois server among them is written as the file had it: the dialog does not show it.
    MainSettings written = s;
    common::CopySettingRows(OptionSettingRows(), chosen, written);
    common::IniWriteBatch batch(*window_.settingsFile);
    WriteOptionSettings(batch, written);
    batch.Commit();
    s = written;
    emit dialUpChosen(s.UseRAS, s.RASService);

    s.UseSounds = chosen.UseSounds;
    s.HotSpotColor = chosen.HotSpotColor;
    s.PhoneColor = chosen.PhoneColor;

    window_.memo->SetLook(values.look);
    emit viewLookChosen(values.look.font, values.look.windowColor);

    s.CTRL = chosen.CTRL;
    s.ALT = chosen.ALT;
    s.SHIFT = chosen.SHIFT;
    s.KEY = chosen.KEY;
    emit hotKeyChosen(s.ALT, s.CTRL, s.SHIFT, s.KEY, 1);

    s.TemplateColor = chosen.TemplateColor;
    s.NewDocCTRL = chosen.NewDocCTRL;
    s.NewDocALT = chosen.NewDocALT;
    s.NewDocSHIFT = chosen.NewDocSHIFT;
    s.AutoGenDocName = chosen.AutoGenDocName;
    s.NewDocKEY = chosen.NewDocKEY;
    emit hotKeyChosen(s.NewDocALT, s.NewDocCTRL, s.NewDocSHIFT, s.NewDocKEY, 2);

    emit hotSpotColorsChosen();
}
