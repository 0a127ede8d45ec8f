/*
 * Breaks one paragraph into style runs, key spans and links, all as offsets into the same text
 * with the style codes counted. SpansOfParagraph joins the parts: it finds the key spans first and
 * hands them to the link scanner as stretches to leave alone. Styles run on across paragraphs, so
 * paragraphs must be taken in order, each one's `end` becoming the next one's `carried`. StyleBits
 * and StyleFromBits turn that state into a number and back.
 */
#include "text_engines/paragraph_spans.h"

#include <algorithm>

#include "desktop/url_scanner.h"
#include "text_engines/word_separators.h"

namespace text_engines {

std::vector<StartStopKey> EditorHotKeys() {
    return {
        {u"[", u"]", false, true, kTemplateFieldContext},
        {u"#:", u" ", false, true, kPhoneNumberContext},
    };
}

namespace {

bool SameChar(QChar a, char16_t b, bool matchCase) {
    if (matchCase) return a.unicode() == b;
    return a.toCaseFolded() == QChar(b).toCaseFolded();
}

bool KeyAt(QStringView text, int at, const std::u16string& key, bool matchCase) {
    // An empty key never matches. FindKeySpans relies on this: an empty stop key lets the span run
    // to the paragraph's end, and an empty start key is refused before StartsWordAt reads its
    // first character.
    if (key.empty() || at + static_cast<int>(key.size()) > text.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (!SameChar(text[at + static_cast<int>(i)], key[i], matchCase)) return false;
    }
    return true;
}

// The entire-word rule binds only an outer character that is no separator: "[" matches
// anywhere, "#:" only at the paragraph's start or after a separator.
bool StartsWordAt(QStringView text, int at, const StartStopKey& key) {
    if (!key.wholeWords || IsWordSeparator(QChar(key.start.front()))) return true;
    return at == 0 || IsWordSeparator(text[at - 1]);
}

}  // namespace

// With the editor's keys "a [b] c" gives {2, 3}, and "#:555 x" gives {0, 6}, the closing blank
// included.
std::vector<HotSpan> FindKeySpans(QStringView paragraph, const std::vector<StartStopKey>& keys) {
    std::vector<HotSpan> spans;
    const int n = static_cast<int>(paragraph.size());
    int at = 0;
    while (at < n) {
        const StartStopKey* found = nullptr;
        for (const StartStopKey& key : keys) {
            if (KeyAt(paragraph, at, key.start, key.matchCase) &&
                StartsWordAt(paragraph, at, key)) {
                found = &key;
                break;
            }
        }
        if (found == nullptr) {
            ++at;
            continue;
        }
        int end = n;
        for (int p = at + static_cast<int>(found->start.size()); p < n; ++p) {
            if (KeyAt(paragraph, p, found->stop, found->matchCase)) {
                end = p + static_cast<int>(found->stop.size());
                break;
            }
        }
        spans.push_back({at, end - at, found->context});
        // `end` lies beyond `at` since a matched start key has at least one character, so the loop
        // moves on.
        at = end;
    }
    return spans;
}

// For "a", code, "b", code, "c", where the code turns one style on and off again, the codes are 1
// and 3 and the only span is {2, 1}.
std::vector<StyleSpan> StyleSpansOf(QStringView paragraph, StyleSet carried, StyleSet* end,
                                    std::vector<int>* codes) {
    std::vector<StyleSpan> spans;
    StyleSet current = carried;
    int runStart = 0;
    auto flush = [&](int to) {
        if (to > runStart && current != StyleSet{})
            spans.push_back({runStart, to - runStart, current});
    };
    const int n = static_cast<int>(paragraph.size());
    for (int i = 0; i < n; ++i) {
        if (!IsStyleCode(paragraph[i])) continue;
        // The run before the code must be stored before the toggle, as it still has the old
        // styles.
        flush(i);
        current = Toggled(current, paragraph[i].unicode());
        if (codes != nullptr) codes->push_back(i);
        runStart = i + 1;
    }
    // The last run has no code behind it to close it.
    flush(n);
    if (end != nullptr) *end = current;
    return spans;
}

ParagraphSpans SpansOfParagraph(QStringView paragraph, StyleSet carried,
                                const std::vector<StartStopKey>& keys) {
    ParagraphSpans out;
    out.styles = StyleSpansOf(paragraph, carried, &out.end, &out.codes);
    const std::vector<HotSpan> keySpans = FindKeySpans(paragraph, keys);
    std::vector<desktop::TextSpan> excluded;
    excluded.reserve(keySpans.size());
    for (const HotSpan& span : keySpans) excluded.push_back({span.start, span.length});
    out.hotSpots = keySpans;
    for (const desktop::FoundLink& link : desktop::ScanLinks(paragraph, excluded)) {
        out.hotSpots.push_back({link.span.start, link.span.length, link.context});
    }
    // The links were appended behind the key spans, so sorting by start restores the left-to-right
    // order.
    std::sort(out.hotSpots.begin(), out.hotSpots.end(),
              [](const HotSpan& a, const HotSpan& b) { return a.start < b.start; });
    return out;
}

// A code standing at `at` itself does not count yet, and an `at` beyond the end takes in the whole
// paragraph.
StyleSet StyleBefore(QStringView paragraph, int at, StyleSet carried) {
    StyleSet s = carried;
    const int n = std::min(at, static_cast<int>(paragraph.size()));
    for (int i = 0; i < n; ++i) {
        // Every style code is a control character: the rest is passed over at once.
        if (paragraph[i].unicode() < 0x20 && IsStyleCode(paragraph[i])) {
            s = Toggled(s, paragraph[i].unicode());
        }
    }
    return s;
}

// Bit 3 stays unused: bold with highlight gives 1 + 16 = 17.
int StyleBits(StyleSet s) {
    return (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.underline ? 4 : 0) | (s.highlight ? 16 : 0) |
           (s.altFont ? 32 : 0);
}

StyleSet StyleFromBits(int bits) {
    // A negative number stands for no styles; without this test -1, with all its bits set, would
    // turn every style on.
    if (bits < 0) return {};
    // The values are given by position, so their order must stay that of StyleSet's fields.
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 16) != 0, (bits & 32) != 0};
}

}  // namespace text_engines
