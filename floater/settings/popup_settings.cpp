#include "floater/settings/popup_settings.h"

namespace floater {

namespace {

// The spellings each key has always been read and written under.
constexpr char kPopup[] = "Popup";
constexpr char kPopUp[] = "PopUp";

}  // namespace

PopupSettings ReadPopupSettings(const common::IniFile& ini) {
    const PopupSettings d;
    PopupSettings s;
    s.top = ini.ReadInteger(kPopup, "Top", d.top);
    s.left = ini.ReadInteger(kPopup, "Left", d.left);
    s.width = ini.ReadInteger(kPopup, "Width", d.width);
    s.height = ini.ReadInteger(kPopup, "Height", d.height);
    s.veskWidth = ini.ReadInteger(kPopup, "VeskWidth", d.veskWidth);
    s.veskHeight = ini.ReadInteger(kPopup, "VeskHeight", d.veskHeight);
    s.veskTop = ini.ReadInteger(kPopup, "VeskTop", d.veskTop);
    s.veskLeft = ini.ReadInteger(kPopup, "Veskleft", d.veskLeft);
    s.alwaysOnTop = ini.ReadBool(kPopup, "AlwaysOnTop", d.alwaysOnTop);
    s.view = ini.ReadInteger(kPopUp, "View", d.view);
    return s;
}

void WritePopupSettings(common::IniFile& ini, const PopupSettings& s) {
    ini.WriteInteger(kPopUp, "Top", s.top);
    ini.WriteInteger(kPopUp, "Left", s.left);
    ini.WriteInteger(kPopUp, "Width", s.width);
    ini.WriteInteger(kPopUp, "Height", s.height);
    ini.WriteInteger(kPopup, "VeskWidth", s.veskWidth);
    ini.WriteInteger(kPopup, "VeskHeight", s.veskHeight);
    ini.WriteInteger(kPopup, "VeskTop", s.veskTop);
    ini.WriteInteger(kPopup, "VeskLeft", s.veskLeft);
    ini.WriteBool(kPopup, "AlwaysOnTop", s.alwaysOnTop);
    ini.WriteInteger(kPopUp, "View", s.view);
}

bool ReadShowHints(const common::IniFile& ini) {
    return ini.ReadBool("Defaults", "ShowHints", true);
}

}  // namespace floater
