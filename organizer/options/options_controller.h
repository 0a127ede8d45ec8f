// The options of the main window: shows the options dialog and, when it is closed with OK,
// gives the window the chosen button bar, fonts, colours and hot keys, and writes the e-mail,
// dial-up, dialler and whois settings to the settings file. The link lists change in the link
// database while the dialog is open; the tray's link menu is refreshed after every closing.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <string>

#include "organizer/options/options_form.h"

class QWidget;
class LinksController;
class TextEditor;
struct MainSettings;
namespace common {
class IniFile;
}

class OptionsController : public QObject {
    Q_OBJECT

  public:
    // What the area works on.
    struct Window {
        QWidget* parent = nullptr;
        MainSettings* settings = nullptr;
        common::IniFile* settingsFile = nullptr;
        TextEditor* memo = nullptr;
        QWidget* buttonBar = nullptr;
        // The library of dial-up networking, whose phone-book entries the dialog lists.
        std::string rasLibrary;
        // The link database's lists, which the dialog changes button by button.
        LinksController* links = nullptr;
    };

    explicit OptionsController(Window window) : window_(std::move(window)) {}

    // Makes the dialog, shows it modally and applies it when closed with OK.
    void Options1Click();

    // The steps of OK in order: the button bar; the e-mail, dial-up, dialler and whois
    // settings written and the dial-up component set; sounds and colours; the editor's,
    // the tree's and the list's fonts and colours; the two hot keys; the editor's hot spots.
    void FormClose(const TOptionsForm::Values& values);

  signals:
    // The dialog shows (true): a window kept on top must let it show above; and it is gone
    // (false).
    void dialogShowing(bool showing);
    // OK chose the dial-up switch and entry.
    void dialUpChosen(bool useRas, const std::string& service);
    // OK chose a global hot key: 1 the window's, 2 a new document's.
    void hotKeyChosen(bool alt, bool ctrl, bool shift, const std::string& key, int id);
    // OK chose the editor's font and window colour, which the category tree and the document
    // list take as well.
    void viewLookChosen(const QFont& font, const QColor& windowColor);
    // OK chose the colours of the editor's hot spots, which the settings now hold.
    void hotSpotColorsChosen();
    // The dialog closed, however: the link lists may have changed in the link database.
    void closed();

  private:
    void ShowDialog();

    Window window_;
};
