// The options of the main window: shows the options dialog and, when it is closed with OK,
// gives the window the chosen button bar, fonts, colours and hot keys, and writes the e-mail,
// dial-up, dialler and whois settings to the settings file. The link lists change in the link
// database while the dialog is open; the tray's link menu is refreshed after every closing.
#pragma once

#include <QColor>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "organizer/options/options_form.h"

class QWidget;
class MemoEdit;
struct MainSettings;
namespace common {
class IniFile;
}

class OptionsController {
  public:
    // What the area needs of the window around it.
    struct Window {
        QWidget* parent = nullptr;
        MainSettings* settings = nullptr;
        common::IniFile* settingsFile = nullptr;
        MemoEdit* memo = nullptr;
        // The category tree and the document list, which take the editor's font and colour.
        std::vector<QWidget*> views;
        QWidget* buttonBar = nullptr;
        // Switches the window's keep-on-top off while the dialog shows, and back to the
        // window's own setting after.
        std::function<void(bool on)> keepOnTop;
        std::function<void(bool alt, bool ctrl, bool shift, const std::string& key, int id)>
            setUpHotKey;
        // Sets up the editor's hot spots anew from the settings' colours.
        std::function<void()> setHotKeysForMemo;
        // The dial-up phone-book entries; nothing where there is no dial-up networking.
        std::function<std::optional<std::vector<std::string>>()> dialUpEntries;
        // Gives the dial-up component its switch and entry.
        std::function<void(bool useRas, const std::string& service)> setDialUp;
        // Reads the link database again into the link list and the tray's menu.
        std::function<void()> refreshLinkMenu;
        // The dialog's own collaborators: the link database, questions, colour dialog and
        // the sample's hot spots.
        TOptionsForm::Collaborators dialog;
    };

    explicit OptionsController(Window window) : window_(std::move(window)) {}

    // Makes the dialog, shows it modally and applies it when closed with OK.
    void Options1Click();

    // The steps of OK in order: the button bar; the e-mail, dial-up, dialler and whois
    // settings written and the dial-up component set; sounds and colours; the editor's,
    // the tree's and the list's fonts and colours; the two hot keys; the editor's hot spots.
    void FormClose(const TOptionsForm::Values& values);

  private:
    void ShowDialog();

    Window window_;
};
