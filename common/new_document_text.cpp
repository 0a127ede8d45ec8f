#include "common/new_document_text.h"

#include "common/text_decoding.h"

namespace common {

namespace {

// Whether the UTF-8 bytes at i start a character that ends a paragraph in the editor's
// document (U+2029, U+FDD0, U+FDD1), each three bytes long.
bool ParagraphMarkAt(std::string_view text, std::size_t i) {
    if (i + 2 >= text.size()) return false;
    const auto b0 = static_cast<unsigned char>(text[i]);
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    return (b0 == 0xE2 && b1 == 0x80 && b2 == 0xA9) ||
           (b0 == 0xEF && b1 == 0xB7 && (b2 == 0x90 || b2 == 0x91));
}

}  // namespace

std::string NewDocumentText(std::string_view bytes) {
    const std::string utf8 = IsWellFormedUtf8(bytes) ? std::string() : Utf8FromBytes(bytes);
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
        } else if (static_cast<unsigned char>(c) >= 0xE2 && ParagraphMarkAt(text, i)) {
            length = 3;
        } else {
            ++i;
            continue;
        }
        out.append(text.substr(from, i - from));
        out += "\r\n";
        i += length;
        from = i;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace common
