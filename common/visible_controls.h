// Control characters made visible, for texts that must show on one line exactly as they are
// (file names in a chooser): a line end in a name would otherwise take a second row, and a
// carriage return would not show at all.
#pragma once

#include <QString>

namespace common {

// The control characters: U+0000 to U+001F, U+007F to U+009F, and the line and paragraph
// separators U+2028 and U+2029. No name of a document or category holds one.
bool IsControlCharacter(char32_t c);

// The text with each control character replaced by a visible mark: U+0000 to U+001F and
// U+007F by their control pictures (LF as U+240A, CR as U+240D, TAB as U+2409), every other
// one by its code in angle brackets ("\u27E8U+2028\u27E9"). Everything else stays.
QString WithVisibleControls(const QString& text);

}  // namespace common
