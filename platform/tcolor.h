// Colours as the settings and the components store them: 0x00BBGGRR, or, with the top bit
// set, the index of one of the desktop's own colours in the low byte.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace platform {

using TColor = uint32_t;

inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clSilver = 0xC0C0C0;
// The background of tool tips.
inline constexpr TColor clInfoBk = 0x80000018;

// The colour a stored value stands for; a desktop colour is taken from `palette`, and one
// this platform has no counterpart for gives the palette's text colour.
QColor ColorFromTColor(TColor value, const QPalette& palette);

}  // namespace platform
