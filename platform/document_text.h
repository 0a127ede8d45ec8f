// The text of a document as a record holds it (bytes, paragraphs ended by CR LF) and as a
// plain-text editor holds it. Every character stays as it is: the no-break space and the line
// separator U+2028 too, which QTextDocument::toPlainText would make a blank and a line end.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QTextDocument;

namespace platform {

// The bytes read by the text rule (common/text_decoding.h); CR LF, CR and LF each end a
// paragraph.
QString EditorTextOf(std::string_view bytes);
// The bytes as a record stores them when no editor changed them: read by the text rule, CR
// LF, CR and LF each made CR LF, every other character kept (also those an editor's document
// takes as paragraph marks, such as U+2029).
std::string StoredTextOf(std::string_view bytes);
// The document's text as UTF-8, its paragraphs separated by CR LF.
std::string DocumentTextOf(const QTextDocument& document);

}  // namespace platform
