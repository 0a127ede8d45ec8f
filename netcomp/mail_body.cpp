/*
 * Turns body text into the lines sent to a mail server: style codes go first, then each line is
 * encoded as quoted-printable, and dots are doubled last.
 */
#include "netcomp/mail_body.h"

#include "netcomp/quoted_printable.h"

namespace netcomp {

std::string RemoveStyleCodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if ((c >= '\x01' && c <= '\x04') || c == '\x15') continue;
        out += c;
    }
    return out;
}

// In SMTP a lone dot ends the message; the receiver removes the added one.
std::string DotStuffed(std::string line) {
    if (!line.empty() && line.front() == '.') line.insert(line.begin(), '.');
    return line;
}

std::vector<std::string> BodyWireLines(std::string_view text) {
    const std::string plain = RemoveStyleCodes(text);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = plain.find_first_of("\r\n", start);
        const std::string_view line =
            std::string_view(plain).substr(start, end == std::string::npos ? end : end - start);
        // Encoding may split a line, so each resulting piece needs its own dot check.
        for (std::string& wire : QuotedPrintableLines(line))
            out.push_back(DotStuffed(std::move(wire)));
        if (end == std::string::npos) break;
        // "a\r\nb" gives two lines, "a\n\rb" three.
        start = end + (plain.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

}  // namespace netcomp
