// A stretch of a document's text read straight from its paragraphs. A text cursor placed at a
// position works out its x for up and down moves, which lays out and shapes the whole
// paragraph: in a paragraph of millions of characters that costs as much as the key being
// checked, so the editor's checks read the text without one.
#pragma once

#include <QString>

class QTextDocument;

// The text from `from` to `to` (clamped to the text), paragraph ends as U+2029: what a text
// cursor's selectedText() gives for the same stretch.
QString TextBetween(const QTextDocument& document, int from, int to);
