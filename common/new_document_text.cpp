/*
 * Converts incoming bytes to UTF-8 where needed, then copies the runs between line ends in one
 * pass, writing CR LF for each line end.
 */
#include "common/new_document_text.h"

#include "common/text_decoding.h"

namespace common {

std::string NewDocumentText(std::string_view bytes) {
    const std::string utf8 = IsWellFormedUtf8(bytes) ? std::string() : Utf8FromBytes(bytes);
    // Well-formed input leaves utf8 empty and is read in place, without a copy.
    const std::string_view text = utf8.empty() ? bytes : std::string_view(utf8);
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    std::size_t from = 0;  // the start of the run not yet copied
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        std::size_t length = 0;
        if (c == '\r') {
            length = i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (c == '\n') {
            length = 1;
        } else {
            ++i;
            continue;
        }
        // For "a\nb" this copies "a", and the append after the loop copies "b".
        out.append(text.substr(from, i - from));
        out += "\r\n";
        i += length;
        from = i;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace common
