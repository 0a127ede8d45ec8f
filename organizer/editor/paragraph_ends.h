// How the editor's document keeps what a QTextDocument cannot hold as text: a paragraph end
// other than the document's usual one (kept in the format of the paragraph after it), and the
// characters a QTextDocument takes as paragraph or frame marks (kept by a stand-in character
// whose format remembers which one it was).
#pragma once

#include <QTextFormat>

class QTextBlock;

namespace paragraph_ends {

// The property of a paragraph's format that holds the end before it, when not the usual one.
inline constexpr int kLineEndProperty = QTextFormat::UserProperty + 1;
// The property of a stand-in's character format that holds the character it keeps.
inline constexpr int kMarkProperty = QTextFormat::UserProperty + 2;
// The stand-in: a noncharacter, which no keyboard types and no font draws.
inline constexpr char16_t kStandIn = 0xFDD2;

// After Enter split a paragraph into `made` and the one after it: the end between them is
// the one the split paragraph had, and the new paragraph ends as the split one did. Joins
// the edit step that made the split.
void KeepEndOfSplitParagraph(const QTextBlock& made);

}  // namespace paragraph_ends
