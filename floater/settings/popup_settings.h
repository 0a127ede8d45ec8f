// The floater's own section of the settings file: where the window stands, the face's saved
// place and size, the keep-on-top switch and the page shown. The section is spelled "Popup"
// and "PopUp" at different keys; the file's names compare without regard to case, so both
// spellings name one section.
#pragma once

#include "common/ini_file.h"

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

    bool operator==(const PopupSettings&) const = default;
};

// Missing keys and values that are not numbers read as the defaults above.
PopupSettings ReadPopupSettings(const common::IniFile& ini);
// Writes every key; "VeskTop" and "VeskLeft" get the values given (the window's place at
// close, see the window).
void WritePopupSettings(common::IniFile& ini, const PopupSettings& settings);

// The organizer's hint switch, which the floater follows but never writes.
bool ReadShowHints(const common::IniFile& ini);

}  // namespace floater
