// The main window's side of the options: the handler forwards to the options area, which
// reaches the window only through what is given to it here.
#include "desktop/ktop.h"
#include "organizer/commands/hot_keys_controller.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/links/links_controller.h"
#include "organizer/options/options_controller.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "ui_main_form.h"

void TForm1::CreateOptionsArea() {
    OptionsController::Window window;
    window.parent = this;
    window.settings = &mainSettings_;
    window.settingsFile = &settingsFile_;
    window.memo = ui->MemoPad;
    window.buttonBar = ui->ButtonPanel1;
    window.rasLibrary = context_.rasLibrary;
    window.links = links_.get();
    options_ = std::make_unique<OptionsController>(std::move(window));
    OptionsController* options = options_.get();
    connect(options, &OptionsController::dialogShowing, this, [this](bool showing) {
        // The dialog must not hide behind the window kept on top; the window's own setting
        // holds again after.
        if (showing) {
            if (mainSettings_.AlwaysOnTop && KeepOnTop != nullptr) KeepOnTop->SetKTop(false);
        } else {
            ApplyKeepOnTop();
        }
    });
    connect(options, &OptionsController::dialUpChosen, this,
            [this](bool useRas, const std::string& service) {
                whois_->SetRasSettings(useRas, service);
            });
    connect(options, &OptionsController::hotKeyChosen, this,
            [this](bool alt, bool ctrl, bool shift, const std::string& key, int id) {
                hotKeys_->SetUpHotKey(alt, ctrl, shift, key, id);
            });
    connect(options, &OptionsController::viewLookChosen, this,
            [this](const QFont& font, const QColor& windowColor) {
                for (QWidget* view : {static_cast<QWidget*>(ui->TreeView1),
                                      static_cast<QWidget*>(ui->PZListView)}) {
                    view->setFont(font);
                    QPalette palette = view->palette();
                    palette.setColor(QPalette::Base, windowColor);
                    view->setPalette(palette);
                }
            });
    connect(options, &OptionsController::hotSpotColorsChosen, this, [this] {
        SetHotKeysForMemo();
        ui->MemoPad->viewport()->update();
    });
    connect(options, &OptionsController::closed, this, [this] {
        // A link database that cannot be read was reported when the dialog showed its lists;
        // the menu is then empty.
        try {
            links_->FillURLList(1);
        } catch (const std::exception&) {
            links_->Clear();
        }
        links_->AddURLsToMenu();
    });
}
