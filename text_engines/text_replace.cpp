/*
 * Works out replacements on a copy of the text and records each one as an edit. Both entry points
 * look at the selection first, then alternate between FindText and Apply, which changes the copy,
 * so later searches and edits use the positions left by earlier ones.
 */
#include "text_engines/text_replace.h"

#include <algorithm>

#include "text_engines/search_messages.h"
#include "text_engines/style_codes.h"

namespace text_engines {

TextRange Selection::range() const {
    // The caret may stand before the anchor after an upward search; the range still runs forwards.
    return TextRange{std::min(anchor, caret), std::abs(caret - anchor)};
}

Selection SelectFound(TextRange found, bool down) {
    return down ? Selection{found.start, found.end()} : Selection{found.end(), found.start};
}

namespace {

// An occurrence may enclose style codes; they stay after the replacement text, so no styled
// run loses one of its two codes.
QString ReplacementFor(QStringView text, TextRange range, QStringView with) {
    // Replacing "a", a bold code and "b" with "x" gives "x" followed by the bold code.
    QString replacement = with.toString();
    for (QChar c : text.mid(range.start, range.length)) {
        if (IsStyleCode(c)) replacement.append(c);
    }
    return replacement;
}

// Replaces `range` of result.text and returns the inserted text's range.
TextRange Apply(ReplaceResult& result, TextRange range, QStringView with) {
    // Built before the text changes, because it reads the codes out of the range about to be
    // overwritten.
    const QString replacement = ReplacementFor(result.text, range, with);
    result.edits.push_back({range, replacement});
    result.text.replace(range.start, range.length, replacement);
    return TextRange{range.start, static_cast<int>(replacement.size())};
}

}  // namespace

ReplaceResult ReplaceOnce(QStringView text, Selection selection, QStringView what, QStringView with,
                          const SearchOptions& options) {
    ReplaceResult result{text.toString(), {}, selection, std::nullopt};
    if (!CanSearch(what)) return result;
    int from = selection.caret;
    std::optional<int> upLimit;
    // If the selection is no occurrence, nothing is replaced and the call only selects the next
    // one. With "cat" selected in "cat cat" and "dog" as replacement, the edit covers 0 to 3 and
    // the selection moves to 4 to 7.
    if (IsOccurrence(text, what, selection.range(), options)) {
        const TextRange inserted = Apply(result, selection.range(), with);
        from = options.down ? inserted.end() : inserted.start;
        // Searching up, the start of the inserted text is also handed over as a limit, which keeps
        // the search out of that text.
        if (!options.down) upLimit = inserted.start;
        result.selection = {from, from};
    }
    if (auto found = FindText(result.text, what, from, options, upLimit)) {
        result.selection = SelectFound(*found, options.down);
    } else {
        result.message = ReplaceNotFoundMessage(what);
    }
    return result;
}

ReplaceResult ReplaceAll(QStringView text, Selection selection, QStringView what, QStringView with,
                         const SearchOptions& options) {
    ReplaceResult result{text.toString(), {}, selection, std::nullopt};
    if (!CanSearch(what)) return result;
    int from = selection.caret;
    if (IsOccurrence(text, what, selection.range(), options)) {
        // The caret stands at the far end of a found selection, so the search steps back to the
        // near end to include it: for 4 to 7 searching down, it starts at 4.
        from = options.down ? selection.range().start : selection.range().end();
    }
    std::optional<int> upLimit;
    while (auto found = FindText(result.text, what, from, options, upLimit)) {
        const TextRange inserted = Apply(result, *found, with);
        // Going on behind the insertion lets "a" be replaced by "aa": the text "aa" takes two
        // edits, becomes "aaaa" and the loop ends.
        from = options.down ? inserted.end() : inserted.start;
        if (!options.down) upLimit = inserted.start;
        result.selection = {from, from};
    }
    return result;
}

}  // namespace text_engines
