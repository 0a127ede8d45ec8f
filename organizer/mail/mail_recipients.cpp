/*
 * Edits a recipient text whose entries are separated by semicolons, and turns it into recipient
 * and header forms. Removal and the recipient list share one splitter and one trimmer, so both see
 * the same entries. The functions keep no state, and body splitting stands apart from the rest.
 */
#include "organizer/mail/mail_recipients.h"

#include <algorithm>

#include "common/ascii_case.h"

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Yields at least one piece, an empty one for empty text, so RecipientsOf tests for that first.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        // Without a further semicolon end is npos, and substr clamps the huge count to the rest of
        // the text.
        pieces.push_back(Trimmed(text.substr(start, end - start)));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

}  // namespace

std::string WithAddress(const std::string& to, const std::string& address) {
    const std::string trimmed = Trimmed(to);
    return trimmed.empty() ? address : trimmed + "; " + address;
}

std::string WithoutAddress(const std::string& to, const std::string& address) {
    const std::string wanted = common::AsciiLowered(Trimmed(address));
    std::string out;
    // A flag rather than out.empty(), because a kept empty first piece still needs its separator.
    bool first = true;
    for (const std::string& piece : Pieces(Trimmed(to))) {
        if (common::AsciiLowered(piece) == wanted) continue;
        if (!first) out += "; ";
        out += piece;
        first = false;
    }
    // A kept empty last piece leaves "a; ", which becomes "a;".
    return Trimmed(out);
}

std::vector<std::string> RecipientsOf(const std::string& to) {
    const std::string trimmed = Trimmed(to);
    if (trimmed.empty()) return {};
    return Pieces(trimmed);
}

std::string ToHeaderOf(const std::string& to) {
    std::string header;
    for (const char c : to) {
        if (c == ' ') continue;
        header += c == ';' ? ',' : c;
    }
    return header;
}

std::vector<std::string> BodyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b".
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}
