#include "platform/tcolor.h"

namespace platform {
namespace {

constexpr TColor kSystemColorFlag = 0x80000000;

// The desktop colours that have a role in Qt's palette, by their index.
QPalette::ColorRole RoleOfSystemColor(uint32_t index) {
    switch (index) {
        case 0x04:
            return QPalette::Window;  // menu
        case 0x05:
            return QPalette::Base;  // window
        case 0x07:
            return QPalette::WindowText;  // menu text
        case 0x0D:
            return QPalette::Highlight;
        case 0x0E:
            return QPalette::HighlightedText;
        case 0x0F:
            return QPalette::Button;  // button face
        case 0x10:
            return QPalette::Dark;  // button shadow
        case 0x11:
            return QPalette::PlaceholderText;  // grey text
        case 0x12:
            return QPalette::ButtonText;
        case 0x14:
            return QPalette::Light;  // button highlight
        case 0x17:
            return QPalette::ToolTipText;  // info text
        case 0x18:
            return QPalette::ToolTipBase;  // info background
        default:
            return QPalette::Text;  // window text and the rest
    }
}

}  // namespace

QColor ColorFromTColor(TColor value, const QPalette& palette) {
    if ((value & kSystemColorFlag) != 0) {
        return palette.color(RoleOfSystemColor(value & 0xFF));
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace platform
