// Replace and Replace All of the replace dialog, as edits of the editor's text. The editor
// applies the edits in order (each in the positions the ones before it left) as one undo
// step, then sets the selection.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "text_engines/text_search.h"

namespace text_engines {

// The selection: where it was started and where the caret stands; equal when empty.
struct Selection {
    int anchor = 0;
    int caret = 0;
    TextRange range() const;
    friend bool operator==(const Selection&, const Selection&) = default;
};

// The selection on a found occurrence: the caret at its far end in the search direction (the
// end searching down, the start searching up), so that the next search goes on past it.
Selection SelectFound(TextRange found, bool down);

struct TextEdit {
    TextRange range;
    QString text;
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

struct ReplaceResult {
    QString text;  // the text after the edits
    std::vector<TextEdit> edits;
    Selection selection;
    std::optional<QString> message;  // for a plain message box
};

// Replace: when the selection is an occurrence of `what` it is replaced by `with`; then the
// search goes on past the inserted text and the next occurrence becomes the selection, so the
// user sees what the next Replace would change. Nothing found: the "Not Found." message.
ReplaceResult ReplaceOnce(QStringView text, Selection selection, QStringView what, QStringView with,
                          const SearchOptions& options);

// Replace All: every occurrence from the caret on in the search direction (the selection
// included when it is one) is replaced; the search goes on past each inserted text, so an
// inserted text is never searched again and the loop always ends. No message.
ReplaceResult ReplaceAll(QStringView text, Selection selection, QStringView what, QStringView with,
                         const SearchOptions& options);

}  // namespace text_engines
