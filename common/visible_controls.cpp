/*
 * Tests code points for being controls and rebuilds a text one UTF-16 unit at a time, putting a
 * mark for each control.
 */
#include "common/visible_controls.h"

namespace common {

bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

QString WithVisibleControls(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    // Every control character lies in the basic plane: one code unit each.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.isSurrogate() || !IsControlCharacter(u)) {
            shown += c;
        } else if (u < 0x20) {
            shown += QChar(char16_t(0x2400 + u));
        } else if (u == 0x7F) {
            // The sum above would give U+247F; DEL's picture is U+2421.
            shown += QChar(char16_t(0x2421));
        } else {
            // Four digits, upper-cased: 0x9F gives U+009F between the brackets.
            shown += QChar(char16_t(0x27E8)) +
                     QStringLiteral("U+%1").arg(u, 4, 16, QChar(u'0')).toUpper() +
                     QChar(char16_t(0x27E9));
        }
    }
    return shown;
}

}  // namespace common
