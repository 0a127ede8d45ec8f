// The main window's settings as the program holds them while it runs: fonts, colours, hot
// keys and switches read from CV.INI at start and written back at close.
#pragma once

#include <QColor>
#include <cstdint>
#include <string>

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
};

// A settings colour (0x00BBGGRR; the top byte, a palette flag, is ignored) as a colour.
QColor ColorFromSetting(int32_t value);
int32_t ColorToSetting(const QColor& color);
