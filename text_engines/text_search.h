// Finding a text in the editor's text for Find, Find Next and Replace. The text is the
// document as stored: paragraphs end in CR LF and the inline style codes are characters of it,
// so positions are those the editor counts. The codes are invisible to the user and so to the
// search: they are skipped while matching and while looking for a word's bounds, and an
// occurrence may enclose some.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace text_engines {

struct SearchOptions {
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
};

// A stretch of the text: its first position and its length, both in UTF-16 code units.
struct TextRange {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The search text as it is matched: style codes taken out. Searching is offered only while
// this is not empty (an empty Replace All would never end).
QString SearchKey(QStringView what);
bool CanSearch(QStringView what);

// Searching down finds the first occurrence that starts at or after `caret`; searching up the
// last one that starts before it. An occurrence never spans a paragraph end; with wholeWord it
// is bounded by separators of the editor or by its paragraph's start or end. `upLimit`, when
// given, keeps an upward search to occurrences that end at or before it.
std::optional<TextRange> FindText(QStringView text, QStringView what, int caret,
                                  const SearchOptions& options,
                                  std::optional<int> upLimit = std::nullopt);

// Whether `range` is exactly an occurrence of `what` (the selection that Replace replaces).
bool IsOccurrence(QStringView text, QStringView what, TextRange range,
                  const SearchOptions& options);

}  // namespace text_engines
