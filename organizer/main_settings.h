// The main window's settings as the program holds them while it runs: fonts, colours, hot
// keys and switches read from CV.INI at start and written back at close.
#pragma once

#include <QColor>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "common/ini_file.h"

// The whois server asked until the user names another.
inline constexpr const char* kDefaultWhoisServer = "whois.iana.org";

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

    bool CTRL = false;
    bool ALT = true;
    bool SHIFT = true;
    std::string KEY = "F9";  // at most 4 bytes
    bool NewDocCTRL = true;
    bool NewDocALT = true;
    bool NewDocSHIFT = true;
    std::string NewDocKEY = "F9";  // at most 4 bytes
    bool AutoGenDocName = false;

    bool UseSounds = false;
    bool AlwaysOnTop = false;
    bool ShowHints = true;
    int SortColumn = 0;  // 0 to 4
    bool SortAscending = true;

    // The options dialog's sections, read again where they are used and written when the
    // dialog is closed with OK, never at exit.
    std::string EMailServer;         // [EMail] Server: the SMTP host
    std::string EMailId;             // [EMail] Id: the sender's address
    std::string EMailPW;             // [EMail] PW, in the clear here, sealed in the file
    std::string EMailPort = "smtp";  // [EMail] Port: a port number or a service name
    bool UseRAS = false;             // [RAS] UseRAS
    std::string RASService;          // [RAS] Service: a dial-up phone-book entry
    int DialerPort = 0;              // [Dialer] Port: 0 to 3 for the first to fourth port
    int DialerCommand = 0;           // [Dialer] Command: 0 tone, 1 pulse, -1 none chosen
    bool DialerConfirm = true;       // [Dialer] Confirm: ask before dialling
    // [Whois] Server: the whois server asked, "host" or "host:port".
    std::string WhoisServer = kDefaultWhoisServer;
};

// One setting of CV.INI held in MainSettings: where it is, the member it goes to (its default
// is the member's initial value), and its limits: a range for numbers, a length in bytes for
// texts (cut on a character boundary).
struct SettingRow {
    const char* section;
    const char* key;
    std::variant<int MainSettings::*, bool MainSettings::*, std::string MainSettings::*> member;
    int least = std::numeric_limits<int>::min();
    int most = std::numeric_limits<int>::max();
    std::size_t maxBytes = std::string::npos;
    // The text is kept sealed in the file (common/protected_secret.h).
    bool sealed = false;
};

// The main window's rows in the order they are written at exit.
const std::vector<SettingRow>& MainSettingRows();
// Reads every row, each value missing or unreadable taking the member's default.
void ReadSettingRows(const common::IniFile& ini, MainSettings& settings);
void WriteSettingRows(common::IniWriteBatch& ini, const MainSettings& settings);

// Sets the members of the rows in `to` to their values in `from`.
void CopySettingRows(const std::vector<SettingRow>& rows, const MainSettings& from,
                     MainSettings& to);

// The options dialog's rows (EMail, RAS, Dialer, Whois) in the order they are written.
const std::vector<SettingRow>& OptionSettingRows();
// Reads the options' rows; the sealed password is opened with the key file beside the
// settings file (a value found in the clear is taken as it is).
void ReadOptionSettings(const common::IniFile& ini, MainSettings& settings);
// Writes the options' rows, sealing the password (which seals a value that was in the clear).
// Throws common::ESecretKeyError when the key file cannot be made.
void WriteOptionSettings(common::IniWriteBatch& ini, const MainSettings& settings);

// A settings colour (0x00BBGGRR; the top byte, a palette flag, is ignored) as a colour.
QColor ColorFromSetting(int32_t value);
int32_t ColorToSetting(const QColor& color);
