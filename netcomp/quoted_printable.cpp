#include "netcomp/quoted_printable.h"

namespace netcomp {
namespace {

constexpr std::size_t kMaxLine = 76;  // the "=" of a soft line break included

}  // namespace

std::vector<std::string> QuotedPrintableLines(std::string_view line) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        // Blanks at a line's end would be lost in transit, so the last one is encoded.
        const bool literal =
            (byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last);
        std::string piece;
        if (literal) {
            piece = static_cast<char>(byte);
        } else {
            piece = {'=', kHex[byte >> 4], kHex[byte & 0x0F]};
        }
        // The last piece may use the place of the soft break; any other must leave room for it.
        const std::size_t room = last ? kMaxLine : kMaxLine - 1;
        if (lines.back().size() + piece.size() > room) {
            lines.back() += '=';
            lines.emplace_back();
        }
        lines.back() += piece;
    }
    return lines;
}

}  // namespace netcomp
