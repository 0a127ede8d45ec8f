// What one paragraph of the editor's text is made of, as plain lists: the style codes, the
// runs in effect between them, the start/stop-key spans (template fields, phone numbers) and
// the links. The editor draws and hit-tests from these, and printing and spelling can read
// the same lists rather than parse the text again.
#pragma once

#include <QStringView>
#include <string>
#include <vector>

#include "text_engines/style_codes.h"

namespace text_engines {

// Hot-spot contexts of the editor's own keys; links carry 1000 + their prefix's index.
inline constexpr int kTemplateFieldContext = 7000;
inline constexpr int kPhoneNumberContext = 7001;

// A start/stop key: a span runs from its start key to the next stop key of the paragraph,
// both included, or to the paragraph's end when no stop key follows.
struct StartStopKey {
    std::u16string start;
    std::u16string stop;
    bool matchCase = false;
    // A key whose outer character is no word separator must stand at a word's edge.
    bool wholeWords = true;
    int context = 0;
};

// The template-field key ("[" .. "]") and then the phone-number key ("#:" .. " ").
std::vector<StartStopKey> EditorHotKeys();

// A stretch of a paragraph in UTF-16 code units.
struct StyleSpan {
    int start = 0;
    int length = 0;
    StyleSet styles;  // never all off: unstyled text gets no span
    friend bool operator==(const StyleSpan&, const StyleSpan&) = default;
};

struct HotSpan {
    int start = 0;
    int length = 0;
    int context = 0;
    friend bool operator==(const HotSpan&, const HotSpan&) = default;
};

struct ParagraphSpans {
    std::vector<int> codes;         // positions of the style codes, drawn as nothing
    std::vector<StyleSpan> styles;  // left to right, codes left out
    std::vector<HotSpan> hotSpots;  // key spans and links, left to right, none overlapping
    StyleSet end;                   // what goes on into the next paragraph
};

// The spans of the keys in a paragraph, left to right; keys are tried in their order at each
// position, and a span found hides what lies inside it.
std::vector<HotSpan> FindKeySpans(QStringView paragraph, const std::vector<StartStopKey>& keys);

// The styled runs of a paragraph with the styles carried in from the paragraphs before it.
std::vector<StyleSpan> StyleSpansOf(QStringView paragraph, StyleSet carried, StyleSet* end,
                                    std::vector<int>* codes = nullptr);

// Everything above for one paragraph: key spans first, then the links outside them.
ParagraphSpans SpansOfParagraph(QStringView paragraph, StyleSet carried,
                                const std::vector<StartStopKey>& keys);

// The styles in effect before position `at` of a paragraph.
StyleSet StyleBefore(QStringView paragraph, int at, StyleSet carried);

// A style set as bits and back, so that it can travel with a paragraph (bit 0 bold, 1 italic,
// 2 underline, 4 highlight, 5 alternate font, as the editor reports them).
int StyleBits(StyleSet styles);
StyleSet StyleFromBits(int bits);

}  // namespace text_engines
