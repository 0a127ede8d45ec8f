/*
 * Builds the line-based header of a document record, reads lines out of it and replaces single
 * ones. SplitHeaderLines copies every line for HeaderLineAt to pick from, while HeaderLineView
 * walks the text without allocating. These walks and ReplaceHeaderLine share one rule for line
 * ends, so an index means the same line in each; a change to the rule has to be made in all of
 * them. Malformed numbers and bookmarks come back as nothing, not as exceptions.
 */
#include "common/document_header.h"

#include <charconv>

namespace common {

std::string BuildHeaderText(const DocumentHeader& h) {
    auto optionalNumber = [](const std::optional<int>& n) {
        return n ? std::to_string(*n) : std::string();
    };
    // The position in this list is the line number in HeaderLine, so an unset value still has to
    // take up its empty line.
    std::vector<std::string> lines = {
        h.name,
        h.reminder ? DateTimeToValueText(*h.reminder) : std::string(),
        DateTimeToValueText(h.modified),
        DateTimeToValueText(h.created),
        std::to_string(h.imageIndex) + "|",
        optionalNumber(h.caretLine),
        optionalNumber(h.caretColumn),
    };
    if (h.topLine) {
        lines.push_back(std::to_string(*h.topLine));
        lines.push_back(FormatBookmarks(h.bookmarks));
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> SplitHeaderLines(std::string_view header) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < header.size()) {
        std::size_t brk = header.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            lines.emplace_back(header.substr(pos));
            break;
        }
        lines.emplace_back(header.substr(pos, brk - pos));
        pos = brk + 1;
        // CR LF counts as one end, so "a\r\n\r\nb" gives "a", an empty line and "b".
        if (header[brk] == '\r' && pos < header.size() && header[pos] == '\n') ++pos;
    }
    return lines;
}

std::string_view HeaderLineView(std::string_view header, int index) {
    if (index < 0) return {};
    std::size_t pos = 0;
    for (int line = 0; pos < header.size(); ++line) {
        std::size_t brk = pos;
        while (brk < header.size() && header[brk] != '\r' && header[brk] != '\n') ++brk;
        // The view points into header and is valid only as long as those bytes are.
        if (line == index) return header.substr(pos, brk - pos);
        if (brk == header.size()) break;
        pos = brk + 1;
        if (header[brk] == '\r' && pos < header.size() && header[pos] == '\n') ++pos;
    }
    return {};
}

std::string ReplaceHeaderLine(std::string_view header, int index, std::string_view line) {
    std::string out;
    std::size_t pos = 0;
    int at = 0;
    while (at < index) {
        if (pos >= header.size()) {
            // Beyond the last line: the header so far, a missing end, then empty lines.
            out.assign(header);
            if (!out.empty() && out.back() != '\r' && out.back() != '\n') out += "\r\n";
            for (; at < index; ++at) out += "\r\n";
            out.append(line);
            out += "\r\n";
            return out;
        }
        std::size_t brk = header.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            out.assign(header);
            out += "\r\n";
            // The first ++at counts the unended line that was just closed: "a" with index 2 gets
            // one empty line, then the new text.
            for (++at; at < index; ++at) out += "\r\n";
            out.append(line);
            out += "\r\n";
            return out;
        }
        pos = brk + 1;
        if (header[brk] == '\r' && pos < header.size() && header[pos] == '\n') ++pos;
        ++at;
    }
    // The header stops just where the wanted line would begin, as an empty header does for index
    // 0, so the line is appended.
    if (pos >= header.size()) {
        out.assign(header);
        out.append(line);
        out += "\r\n";
        return out;
    }
    std::size_t end = header.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = header.size();
    out.assign(header.substr(0, pos));
    out.append(line);
    // The rest starts at the old line's own end, which keeps its style; a last line without an end
    // stays without one.
    out.append(header.substr(end));
    return out;
}

std::string HeaderLineAt(const std::vector<std::string>& lines, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return std::string();
    return lines[static_cast<std::size_t>(index)];
}

std::string FormatBookmarks(const Bookmarks& bookmarks) {
    std::string text;
    for (std::size_t n = 0; n < bookmarks.size(); ++n) {
        if (!bookmarks[n]) continue;
        text += std::to_string(*bookmarks[n]) + ":" + std::to_string(n) + ",";
    }
    return text;
}

std::optional<std::vector<BookmarkEntry>> ParseBookmarks(std::string_view text) {
    std::vector<BookmarkEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t comma = text.find(',', pos);
        std::string_view field = text.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        // The comma that FormatBookmarks writes last leaves no field behind it; in "3:0,,12:5"
        // reading stops after the first entry.
        if (field.empty()) break;
        std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        auto line = ParseHeaderInteger(field.substr(0, colon));
        auto number = ParseHeaderInteger(field.substr(colon + 1));
        if (!line || !number) return std::nullopt;
        // The bookmark number is not limited to 0 to 9 here, so check it before using it as an
        // index into Bookmarks.
        entries.push_back({*line, *number});
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return entries;
}

std::optional<int> ParseHeaderInteger(std::string_view text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer refuses trailing characters such as "12a"; overflow shows up in
    // ec.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace common
