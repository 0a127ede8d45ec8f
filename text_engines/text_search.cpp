#include "text_engines/text_search.h"

#include <algorithm>

#include "text_engines/style_codes.h"
#include "text_engines/word_separators.h"

namespace text_engines {

namespace {

bool IsParagraphEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

bool SameLetter(QChar a, QChar b, bool matchCase) {
    if (a == b) return true;
    return !matchCase && a.toCaseFolded() == b.toCaseFolded();
}

// The first visible character at or before / after a position, skipping style codes; a
// paragraph end or the text's edge counts as a bound.
bool BoundedBefore(QStringView text, int pos) {
    for (int i = pos - 1; i >= 0; --i) {
        if (IsStyleCode(text[i])) continue;
        return IsParagraphEnd(text[i]) || IsWordSeparator(text[i]);
    }
    return true;
}

bool BoundedAfter(QStringView text, int pos) {
    for (int i = pos; i < text.size(); ++i) {
        if (IsStyleCode(text[i])) continue;
        return IsParagraphEnd(text[i]) || IsWordSeparator(text[i]);
    }
    return true;
}

// The end of the occurrence of `key` that starts at `start`, or -1. Style codes of the text
// between matched characters are passed over.
int MatchEnd(QStringView text, QStringView key, int start, const SearchOptions& options) {
    if (start >= text.size() || IsStyleCode(text[start])) return -1;
    int i = start;
    for (qsizetype k = 0; k < key.size(); ++k) {
        while (i < text.size() && IsStyleCode(text[i])) ++i;
        if (i >= text.size() || IsParagraphEnd(text[i])) return -1;
        if (!SameLetter(text[i], key[k], options.matchCase)) return -1;
        ++i;
    }
    if (options.wholeWord && !(BoundedBefore(text, start) && BoundedAfter(text, i))) return -1;
    return i;
}

}  // namespace

QString SearchKey(QStringView what) {
    return WithoutStyleCodes(what);
}

bool CanSearch(QStringView what) {
    return !SearchKey(what).isEmpty();
}

std::optional<TextRange> FindText(QStringView text, QStringView what, int caret,
                                  const SearchOptions& options, std::optional<int> upLimit) {
    const QString key = SearchKey(what);
    if (key.isEmpty()) return std::nullopt;
    const int size = static_cast<int>(text.size());
    caret = std::clamp(caret, 0, size);
    if (options.down) {
        for (int start = caret; start < size; ++start) {
            const int end = MatchEnd(text, key, start, options);
            if (end >= 0) return TextRange{start, end - start};
        }
    } else {
        for (int start = caret - 1; start >= 0; --start) {
            const int end = MatchEnd(text, key, start, options);
            if (end >= 0 && (!upLimit || end <= *upLimit)) return TextRange{start, end - start};
        }
    }
    return std::nullopt;
}

bool IsOccurrence(QStringView text, QStringView what, TextRange range,
                  const SearchOptions& options) {
    const QString key = SearchKey(what);
    if (key.isEmpty() || range.length <= 0 || range.start < 0 || range.end() > text.size()) {
        return false;
    }
    return MatchEnd(text, key, range.start, options) == range.end();
}

}  // namespace text_engines
