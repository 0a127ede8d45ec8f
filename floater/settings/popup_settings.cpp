#include "floater/settings/popup_settings.h"

namespace floater {

namespace {

// The spellings each key has always been written under.
constexpr char kPopup[] = "Popup";
constexpr char kPopUp[] = "PopUp";

}  // namespace

const std::vector<common::SettingRow<PopupSettings>>& PopupSettingRows() {
    using S = PopupSettings;
    constexpr int kAny = std::numeric_limits<int>::min();
    constexpr int kAll = std::numeric_limits<int>::max();
    static const std::vector<common::SettingRow<PopupSettings>> rows = {
        {kPopUp, "Top", &S::top},
        {kPopUp, "Left", &S::left},
        {kPopUp, "Width", &S::width},
        {kPopUp, "Height", &S::height},
        {kPopup, "VeskWidth", &S::veskWidth},
        {kPopup, "VeskHeight", &S::veskHeight},
        {kPopup, "VeskTop", &S::veskTop},
        {kPopup, "VeskLeft", &S::veskLeft},
        {kPopup, "AlwaysOnTop", &S::alwaysOnTop},
        {kPopUp, "View", &S::view},
        // The organizer's section: only read here.
        {"Defaults", "ShowHints", &S::showHints, kAny, kAll, std::string::npos, false, false},
    };
    return rows;
}

PopupSettings ReadPopupSettings(const common::IniDocument& values) {
    PopupSettings settings;
    common::ReadSettingRows(PopupSettingRows(), values, settings);
    return settings;
}

PopupSettings ReadPopupSettings(const common::IniFile& ini) {
    return ReadPopupSettings(ini.ReadAll().values);
}

void WritePopupSettings(common::IniFile& ini, const PopupSettings& settings) {
    // One replace for the section: a crash never leaves it half old, half new.
    common::IniWriteBatch batch(ini);
    common::WriteSettingRows(PopupSettingRows(), batch, settings);
    batch.Commit();
}

}  // namespace floater
