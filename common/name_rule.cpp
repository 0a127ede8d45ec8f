/*
 * Checks and cleans names against one character test, NameMayHold, on which both the refusal of
 * typed text and the replacement by blanks rest. The byte versions decode to QString, use the
 * QString versions and return UTF-8.
 */
#include "common/name_rule.h"

#include "common/text_decoding.h"
#include "common/visible_controls.h"

namespace common {

bool NameMayHold(char32_t c, NameKind kind) {
    if (IsControlCharacter(c)) return false;
    if (c == U'_' || c == U'\\') return false;
    return kind == NameKind::kCategory || c != U'|';
}

bool RefusedWhenTyped(const QString& typed, NameKind kind) {
    for (const QChar c : typed) {
        // Control characters are not printable, so they pass here although NameMayHold rejects
        // them.
        if (c.isPrint() && !NameMayHold(c.unicode(), kind)) return true;
    }
    return false;
}

QString CleanName(const QString& text, NameKind kind) {
    QString name = text;
    // Every character a name may not hold lies in the basic plane: one code unit each.
    for (QChar& c : name) {
        if (!c.isSurrogate() && !NameMayHold(c.unicode(), kind)) c = u' ';
    }
    return name;
}

std::string CleanName(std::string_view text, NameKind kind) {
    return CleanName(TextFromBytes(text), kind).toStdString();
}

// Blanks that stand for replaced characters are trimmed as well: "_a|b_" becomes " a|b " and then
// "a|b". A name of blanks alone comes back empty.
QString CleanCategoryName(const QString& typed) {
    const QString name = CleanName(typed, NameKind::kCategory);
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name.at(begin) == u' ') ++begin;
    while (end > begin && name.at(end - 1) == u' ') --end;
    return name.mid(begin, end - begin);
}

std::string CleanCategoryName(std::string_view typed) {
    return CleanCategoryName(TextFromBytes(typed)).toStdString();
}

}  // namespace common
