// The editor's inline style codes: a styled run of a document's text lies between two copies
// of one control character, and the codes stay in the text as characters.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace text_engines {

inline constexpr char16_t kBoldCode = 0x02;
inline constexpr char16_t kItalicCode = 0x01;
inline constexpr char16_t kUnderlineCode = 0x15;
inline constexpr char16_t kHighlightCode = 0x03;
inline constexpr char16_t kAltFontCode = 0x04;

bool IsStyleCode(QChar c);

// The text as it reads on screen or paper: every style code taken out.
QString WithoutStyleCodes(QStringView text);

// The styles in effect for a stretch of text; each code switches its style on or off.
struct StyleSet {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool highlight = false;
    bool altFont = false;
    friend bool operator==(const StyleSet&, const StyleSet&) = default;
};

// The style set with the style of one code switched; other characters change nothing.
StyleSet Toggled(StyleSet styles, char16_t code);

// A stretch of one paragraph printed in one style, codes removed.
struct StyledRun {
    QString text;
    StyleSet styles;
    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

// A paragraph cut into its runs, styles carried in from `start` (a style left open at the end
// of one paragraph goes on in the next). Empty runs are left out. `end`, when given, receives
// the styles in effect after the paragraph.
std::vector<StyledRun> StyledRuns(QStringView paragraph, StyleSet start = {},
                                  StyleSet* end = nullptr);

}  // namespace text_engines
