// The main window's settings as the program holds them while it runs: fonts, colours, hot
// keys, switches, the list's and the window's layout, and the options' sections, in tables of
// key, default and limits. Only the values and their rows live here, for every area that
// reads them; the window applies them to its controls at start and takes them back at close.
#pragma once

#include <QColor>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "common/settings_table.h"
#include "netcomp/dialer.h"

// The whois server asked until the user names another.
inline constexpr const char* kDefaultWhoisServer = "whois.iana.org";

// A column width that no file gave: the column takes the width its dates and caption need.
inline constexpr int kFittedColumnWidth = 0;
// The narrowest a document list column is stored or shown: a narrower one could not be found
// and widened again.
inline constexpr int kMinColumnWidth = 16;

// Every value of CV.INI that the main window reads, with its default as the initial value.
// The rows below say where each one is kept and what limits it has.
struct MainSettings {
    std::string Name = "Arial";  // at most 20 bytes
    int Size = 8;
    std::string AltName = "Arial";  // at most 20 bytes
    int AltSize = 8;
    // Colours in the settings file's layout 0x00BBGGRR.
    int32_t WindowColor = 0xFFFFFF;
    int32_t HotSpotColor = 0xFF0000;
    int32_t FontColor = 0;
    int32_t TemplateColor = 0x0000FF;
    int32_t PhoneColor = 0xFF0000;
    int32_t HighlightText = 0;
    int32_t HighlightBack = 0xFFFF;

    bool CTRL = false;
    bool ALT = true;
    bool SHIFT = true;
    std::string KEY = "F9";  // at most 4 bytes
    bool NewDocCTRL = true;
    bool NewDocALT = true;
    bool NewDocSHIFT = true;
    std::string NewDocKEY = "F9";  // at most 4 bytes
    bool AutoGenDocName = false;

    bool AlwaysOnTop = false;
    bool ShowHints = true;
    bool UseSounds = false;
    bool ReminderAlarm = false;
    bool ShowButtonBar = true;
    bool Gutter = true;
    // The path of the category selected at close ("_" between levels), chosen at start.
    std::string LastCategoryName;

    bool SortAscending = true;
    int SortColumn = 0;  // 0 to 4
    // The document list's column widths in pixels, at least 16 when stored.
    int Column0 = kFittedColumnWidth;
    int Column1 = kFittedColumnWidth;
    int Column2 = kFittedColumnWidth;
    int Column3 = kFittedColumnWidth;
    int Column4 = kFittedColumnWidth;
    int CategorySplitter = 200;  // the tree pane's width
    int DocumentSplitter = 100;  // the upper pane's height

    // The window's normal bounds; a width of 0 or less: none stored, the window keeps the
    // size it was made with.
    bool Maximized = false;
    int WindowTop = 0;
    int WindowLeft = 0;
    int WindowWidth = 0;
    int WindowHeight = 200;

    // The options dialog's sections, written when the dialog is closed with OK, never at
    // exit; the areas that use them read them again on every use.
    std::string EMailServer;         // [EMail] Server: the SMTP host
    std::string EMailId;             // [EMail] Id: the sender's address
    std::string EMailPW;             // [EMail] PW, in the clear here, sealed in the file
    std::string EMailPort = "smtp";  // [EMail] Port: a port number or a service name
    std::string MapiTo;              // [EMail] MapiTo: the desktop mail's preset recipient
    bool UseRAS = false;             // [RAS] UseRAS
    std::string RASService;          // [RAS] Service: a dial-up phone-book entry
    int DialerPort = 0;              // [Dialer] Port: 0 to 3 for the first to fourth port
    int DialerCommand = 0;           // [Dialer] Command: 0 tone, 1 pulse, -1 none chosen
    bool DialerConfirm = true;       // [Dialer] Confirm: ask before dialling
    // [Dialer] COM1 to COM4: the serial devices of the four ports.
    std::string DialerDevice1 = netcomp::TDialer::DefaultPortPaths()[0];
    std::string DialerDevice2 = netcomp::TDialer::DefaultPortPaths()[1];
    std::string DialerDevice3 = netcomp::TDialer::DefaultPortPaths()[2];
    std::string DialerDevice4 = netcomp::TDialer::DefaultPortPaths()[3];
    // [Whois] Server: the whois server asked, "host" or "host:port".
    std::string WhoisServer = kDefaultWhoisServer;

    // Not a setting: why the file could not be read at the last load (empty when it read);
    // the defaults stand in for its values then.
    std::string unreadable;
};

using SettingRow = common::SettingRow<MainSettings>;

// The main window's rows in the order they are written at exit.
const std::vector<SettingRow>& MainSettingRows();
// Reads every row from one read of the file, each value missing or unreadable taking the
// member's default; says in settings.unreadable why the file could not be read.
void ReadMainSettings(const common::IniFile& ini, MainSettings& settings);
// Adds the main window's rows to the batch.
void WriteMainSettings(common::IniWriteBatch& ini, const MainSettings& settings);

// The options' rows (EMail, RAS, Dialer, Whois) in the order they are written; the keys set
// by hand in the file (MapiTo, COM1 to COM4) are only read.
const std::vector<SettingRow>& OptionSettingRows();
// Reads the options' rows from values, or from one read of the file; the sealed password is
// opened with the key file beside the settings file (a value found in the clear is taken as
// it is).
void ReadOptionSettings(const common::IniFile& ini, const common::IniDocument& values,
                        MainSettings& settings);
void ReadOptionSettings(const common::IniFile& ini, MainSettings& settings);
// Adds the options' rows to the batch, sealing the password (which seals a value that was in
// the clear). Throws common::ESecretKeyError when the key file cannot be made.
void WriteOptionSettings(common::IniWriteBatch& ini, const MainSettings& settings);

// A settings colour (0x00BBGGRR; the top byte, a palette flag, is ignored) as a colour.
QColor ColorFromSetting(int32_t value);
int32_t ColorToSetting(const QColor& color);
