// The rows of the main window's and the options' settings: where each value is kept in
// CV.INI, its default and its limits.
#include "organizer/main_settings.h"

#include "common/protected_secret.h"

namespace {

constexpr std::size_t kMaxFontName = 20;
constexpr std::size_t kMaxKeyName = 4;

}  // namespace

const std::vector<SettingRow>& MainSettingRows() {
    using S = MainSettings;
    static const std::vector<SettingRow> rows = {
        {"Fonts", "Name", &S::Name, 0, 0, kMaxFontName},
        {"Fonts", "Size", &S::Size},
        {"Fonts", "AltName", &S::AltName, 0, 0, kMaxFontName},
        {"Fonts", "AltSize", &S::AltSize},
        {"Fonts", "WindowColor", &S::WindowColor},
        {"Fonts", "HotSpotColor", &S::HotSpotColor},
        {"Fonts", "FontColor", &S::FontColor},
        {"Fonts", "TemplateColor", &S::TemplateColor},
        {"Fonts", "PhoneColor", &S::PhoneColor},
        {"Fonts", "HighlightText", &S::HighlightText},
        {"Fonts", "HighlightBack", &S::HighlightBack},
        {"HotKey", "CTRL", &S::CTRL},
        {"HotKey", "ALT", &S::ALT},
        {"HotKey", "SHIFT", &S::SHIFT},
        {"HotKey", "KEY", &S::KEY, 0, 0, kMaxKeyName},
        {"HotKey", "NewDocCTRL", &S::NewDocCTRL},
        {"HotKey", "NewDocALT", &S::NewDocALT},
        {"HotKey", "NewDocSHIFT", &S::NewDocSHIFT},
        {"HotKey", "NewDocKEY", &S::NewDocKEY, 0, 0, kMaxKeyName},
        {"HotKey", "AutoGenDocName", &S::AutoGenDocName},
        {"Defaults", "AlwaysOnTop", &S::AlwaysOnTop},
        {"Defaults", "ShowHints", &S::ShowHints},
        {"Defaults", "UseSounds", &S::UseSounds},
        {"Defaults", "ReminderAlarm", &S::ReminderAlarm},
        {"Defaults", "ShowButtonBar", &S::ShowButtonBar},
        {"Defaults", "Gutter", &S::Gutter},
        {"ListView", "SortAscending", &S::SortAscending},
        // The sort column indexes the list's five columns.
        {"ListView", "SortColumn", &S::SortColumn, 0, 4},
        // A narrower column could not be found and widened again.
        {"ListView", "Column0", &S::Column0, kMinColumnWidth},
        {"ListView", "Column1", &S::Column1, kMinColumnWidth},
        {"ListView", "Column2", &S::Column2, kMinColumnWidth},
        {"ListView", "Column3", &S::Column3, kMinColumnWidth},
        {"ListView", "Column4", &S::Column4, kMinColumnWidth},
        {"Splitters", "Category", &S::CategorySplitter},
        {"Splitters", "Document", &S::DocumentSplitter},
        {"Defaults", "LastCategoryName", &S::LastCategoryName},
        {"WindowAttributes", "Maximized", &S::Maximized},
        {"WindowAttributes", "Top", &S::WindowTop},
        {"WindowAttributes", "Left", &S::WindowLeft},
        {"WindowAttributes", "Width", &S::WindowWidth},
        {"WindowAttributes", "Height", &S::WindowHeight},
    };
    return rows;
}

namespace {

common::SecretProtector SecretsOf(const common::IniFile& ini) {
    return common::SecretProtector(common::SecretKeyPathFor(ini.FileName()), ini.Env());
}

}  // namespace

void ReadMainSettings(const common::IniFile& ini, MainSettings& settings) {
    common::IniFile::Contents contents = ini.ReadAll();
    common::ReadSettingRows(MainSettingRows(), contents.values, settings);
    ReadOptionSettings(ini, contents.values, settings);
    settings.unreadable = std::move(contents.failure);
}

void WriteMainSettings(common::IniWriteBatch& ini, const MainSettings& settings) {
    common::WriteSettingRows(MainSettingRows(), ini, settings);
}

const std::vector<SettingRow>& OptionSettingRows() {
    using S = MainSettings;
    constexpr std::size_t kAnyLength = std::string::npos;
    constexpr bool kSealed = true;
    constexpr bool kReadOnly = false;
    static const std::vector<SettingRow> rows = {
        {"EMail", "Server", &S::EMailServer},
        {"EMail", "Id", &S::EMailId},
        {"EMail", "PW", &S::EMailPW, 0, 0, kAnyLength, kSealed},
        {"EMail", "Port", &S::EMailPort},
        {"EMail", "MapiTo", &S::MapiTo, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"RAS", "UseRAS", &S::UseRAS},
        {"RAS", "Service", &S::RASService},
        // A port or command outside the lists is kept: the dial takes its defaults then.
        {"Dialer", "Port", &S::DialerPort},
        {"Dialer", "Command", &S::DialerCommand},
        {"Dialer", "Confirm", &S::DialerConfirm},
        {"Dialer", "COM1", &S::DialerDevice1, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Dialer", "COM2", &S::DialerDevice2, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Dialer", "COM3", &S::DialerDevice3, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Dialer", "COM4", &S::DialerDevice4, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Whois", "Server", &S::WhoisServer},
    };
    return rows;
}

void ReadOptionSettings(const common::IniFile& ini, const common::IniDocument& values,
                        MainSettings& settings) {
    const common::SecretProtector secrets = SecretsOf(ini);
    common::ReadSettingRows(OptionSettingRows(), values, settings, &secrets);
}

void ReadOptionSettings(const common::IniFile& ini, MainSettings& settings) {
    ReadOptionSettings(ini, ini.ReadAll().values, settings);
}

void WriteOptionSettings(common::IniWriteBatch& ini, const MainSettings& settings) {
    common::SecretProtector secrets = SecretsOf(ini.File());
    common::WriteSettingRows(OptionSettingRows(), ini, settings, &secrets);
}

QColor ColorFromSetting(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

int32_t ColorToSetting(const QColor& color) {
    return static_cast<int32_t>(static_cast<uint32_t>(color.red()) |
                                (static_cast<uint32_t>(color.green()) << 8) |
                                (static_cast<uint32_t>(color.blue()) << 16));
}
