// The one rule for the names of documents and categories, used by both programs wherever a
// name is typed, pasted or made from a file name. A name is one field of a document key ("_"
// separates the fields), one name of a shown category path ("\" separates them), one line of
// the tree file and one cell of a list row; a document name is also one field of an alarm
// entry and of the URL list file ("|"). A character that would break one of these never gets
// into a name: typed, it is refused; anywhere else it becomes a blank.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace common {

enum class NameKind {
    kDocument,  // may hold neither "_", "\", "|" nor a control character
    kCategory,  // may hold neither "_", "\" nor a control character
};

// Whether a name of that kind may hold the character. Control characters are those of
// U+0000 to U+001F, U+007F to U+009F, and the line and paragraph separators U+2028, U+2029.
bool NameMayHold(char32_t c, NameKind kind);
// Whether what one key press types is refused in a field for such a name: it holds a
// printable character the name may not hold. Keys that type control characters (Backspace,
// Delete, Tab, Enter) edit the field and are left to it.
bool RefusedWhenTyped(const QString& typed, NameKind kind);
// The name made from a text (a file name, a pasted name): each character the name may not
// hold becomes a blank; nothing else changes. Bytes that are not UTF-8 are read by the text
// rule first (common/text_decoding.h), so the name is UTF-8.
std::string CleanName(std::string_view text, NameKind kind);
QString CleanName(const QString& text, NameKind kind);

// A category name as the user types or pastes it: the rule above (every "_", "\" and control
// character a blank), then blanks at both ends go. The name becomes one field of every key of
// the category's documents and one line of the tree file.
QString CleanCategoryName(const QString& typed);
std::string CleanCategoryName(std::string_view typed);

}  // namespace common
