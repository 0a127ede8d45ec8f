// The editor's text as the editing engines take it: paragraphs parted by CR LF, so that a
// paragraph end counts as two positions where the editor's document counts one. These turn
// positions, selections and edits between the two.
#pragma once

#include <QString>
#include <vector>

#include "text_engines/text_replace.h"

class QPlainTextEdit;
class QTextDocument;

namespace editor_text {

// The text of every paragraph, CR LF between them, style codes kept.
QString StoredText(const QTextDocument& document);

// A position of the stored text in the document; one between CR and LF goes to the
// paragraph's end, one past the end to the end.
int ToDocument(const QTextDocument& document, int stored);
int ToStored(const QTextDocument& document, int position);

text_engines::Selection StoredSelection(const QPlainTextEdit& editor);
void SetStoredSelection(QPlainTextEdit& editor, text_engines::Selection selection);

// Applies the edits in order, each in the positions the ones before left, as one undo step.
void ApplyEdits(QPlainTextEdit& editor, const std::vector<text_engines::TextEdit>& edits);

}  // namespace editor_text
