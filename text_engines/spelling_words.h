// The words of a document that the spelling check looks at. Letters, digits and apostrophes
// inside a word make it up; everything else parts words, the inline style codes among them.
// Links (web and e-mail addresses and the like) and words holding a digit are not checked.
#pragma once

#include <QStringView>
#include <vector>

#include "text_engines/text_search.h"

namespace text_engines {

// The words of `text` (paragraphs ending in CR LF) in order, as positions of the text.
std::vector<TextRange> SpellingWords(QStringView text);

}  // namespace text_engines
