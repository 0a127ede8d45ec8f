/*
 * Interprets the control characters that switch styles within a text. StyledRuns walks a
 * paragraph, collects characters up to the next code and lets Toggled work out the styles that
 * follow it.
 */
#include "text_engines/style_codes.h"

namespace text_engines {

bool IsStyleCode(QChar c) {
    const char16_t u = c.unicode();
    return u == kBoldCode || u == kItalicCode || u == kUnderlineCode || u == kHighlightCode ||
           u == kAltFontCode;
}

QString WithoutStyleCodes(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!IsStyleCode(c)) out.append(c);
    }
    return out;
}

StyleSet Toggled(StyleSet s, char16_t code) {
    switch (code) {
        case kBoldCode:
            s.bold = !s.bold;
            break;
        case kItalicCode:
            s.italic = !s.italic;
            break;
        case kUnderlineCode:
            s.underline = !s.underline;
            break;
        case kHighlightCode:
            s.highlight = !s.highlight;
            break;
        case kAltFontCode:
            s.altFont = !s.altFont;
            break;
        default:
            break;
    }
    return s;
}

std::vector<StyledRun> StyledRuns(QStringView paragraph, StyleSet start, StyleSet* end) {
    std::vector<StyledRun> runs;
    StyleSet current = start;
    QString text;
    // Must run before the styles change, since the collected text belongs to the old set. Two
    // codes in a row find no text and add no run.
    auto flush = [&] {
        if (!text.isEmpty()) runs.push_back({text, current});
        text.clear();
    };
    for (QChar c : paragraph) {
        if (IsStyleCode(c)) {
            flush();
            current = Toggled(current, c.unicode());
        } else {
            text.append(c);
        }
    }
    // Stores the text after the last code. "a", a bold code, "b", a bold code and "c" give three
    // runs, of which only "b" is bold.
    flush();
    // Written last and from a local copy, so `end` may point to the variable that was passed as
    // `start`.
    if (end != nullptr) *end = current;
    return runs;
}

}  // namespace text_engines
