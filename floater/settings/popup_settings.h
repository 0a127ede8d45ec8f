// The floater's own section of the settings file: where the window stands, the face's saved
// place and size, the keep-on-top switch and the page shown. The section is spelled "Popup"
// and "PopUp" at different keys; the file's names compare without regard to case, so both
// spellings name one section.
#pragma once

#include <vector>

#include "common/ini_file.h"
#include "common/settings_table.h"

namespace floater {

inline constexpr int kFacePage = 1;
inline constexpr int kTreePage = 0;

struct PopupSettings {
    int top = 0;
    int left = 0;
    int width = 130;  // outer size of the window
    int height = 100;
    int veskWidth = 0;  // client size saved for the face; 0 or less: none saved
    int veskHeight = 0;
    int veskTop = 0;
    int veskLeft = 0;
    bool alwaysOnTop = true;
    int view = kFacePage;
    // The organizer's hint switch, which the floater follows but never writes.
    bool showHints = true;

    bool operator==(const PopupSettings&) const = default;
};

// The rows in the order they are written, each under the section spelling it is written
// with (a new section takes the first one's).
const std::vector<common::SettingRow<PopupSettings>>& PopupSettingRows();

// Missing keys and values that are not numbers read as the defaults above.
PopupSettings ReadPopupSettings(const common::IniDocument& values);
// The same from one read of the file.
PopupSettings ReadPopupSettings(const common::IniFile& ini);
// Writes every key but the hint switch in one replace of the file; "VeskTop" and "VeskLeft"
// get the values given (the window's place at close, see the window).
void WritePopupSettings(common::IniFile& ini, const PopupSettings& settings);

}  // namespace floater
