// The editor's word separators: they bound words for word selection, for the entire-word
// option of Find and Replace and for the entire-word rule of the hot-spot keys.
#pragma once

#include <QChar>
#include <string_view>

namespace text_engines {

inline constexpr std::u16string_view kWordSeparators = u" '(),./:;<>[]{}";

inline bool IsWordSeparator(QChar c) {
    return kWordSeparators.find(c.unicode()) != std::u16string_view::npos;
}

}  // namespace text_engines
