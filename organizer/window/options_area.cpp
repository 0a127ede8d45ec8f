// The main window's side of the options: the handler forwards to the options area, which
// reaches the window only through what is given to it here.
#include <QColorDialog>

#include "desktop/ktop.h"
#include "organizer/commands/hot_keys_controller.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/links/links_controller.h"
#include "organizer/options/dial_up.h"
#include "organizer/options/options_controller.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

void TForm1::CreateOptionsArea() {
    OptionsController::Window window;
    window.parent = this;
    window.settings = &mainSettings_;
    window.settingsFile = &settingsFile_;
    window.memo = ui->MemoPad;
    window.views = {ui->TreeView1, ui->PZListView};
    window.buttonBar = ui->ButtonPanel1;
    window.keepOnTop = [this](bool on) {
        if (!on) {
            if (mainSettings_.AlwaysOnTop && KeepOnTop != nullptr) KeepOnTop->SetKTop(false);
        } else {
            ApplyKeepOnTop();
        }
    };
    window.setUpHotKey = [this](bool alt, bool ctrl, bool shift, const std::string& key, int id) {
        hotKeys_->SetUpHotKey(alt, ctrl, shift, key, id);
    };
    window.setHotKeysForMemo = [this] { SetHotKeysForMemo(); };
    window.dialUpEntries = [this] { return DialUpEntries(context_.rasLibrary); };
    window.setDialUp = [this](bool useRas, const std::string& service) {
        whois_->SetRasSettings(useRas, service);
    };
    window.refreshLinkMenu = [this] {
        // A link database that cannot be read was reported when the dialog showed its lists;
        // the menu is then empty.
        try {
            links_->FillURLList(1);
        } catch (const std::exception&) {
            links_->Clear();
        }
        links_->AddURLsToMenu();
    };
    TOptionsForm::Collaborators& dialog = window.dialog;
    dialog.readLinks = [this] { return links_->ReadAll(); };
    dialog.addLink = [this](const std::string& link, const std::string& name) {
        links_->AddLinkToDb(link, name);
    };
    dialog.deleteLink = [this](const std::string& key) { links_->DeleteLink(key); };
    dialog.confirm = [](const std::string& question) {
        return platform::Application::Instance()->messages().AskDefaultNo(
                   platform::BoxKind::kWarning, question) == platform::Answer::kYes;
    };
    dialog.chooseColor = [](const QColor& start, QWidget* parent) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(start, parent);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    dialog.setHotKeysForMemo = [](MemoEdit& memo, const QColor& link, const QColor& templateField,
                                  const QColor& phone) {
        ::SetHotKeysForMemo(memo, static_cast<platform::TColor>(ColorToSetting(link)),
                            static_cast<platform::TColor>(ColorToSetting(templateField)),
                            static_cast<platform::TColor>(ColorToSetting(phone)));
    };
    options_ = std::make_unique<OptionsController>(std::move(window));
}
