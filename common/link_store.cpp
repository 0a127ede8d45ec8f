/*
 * Turns a link into its database key, and its record into stored bytes and back. LinkKey and
 * IsEmailLinkKey use the same test, an "@" anywhere in the text. EncodeLinkRecord and
 * DecodeLinkRecord must agree on the order of the four lines, the name first.
 */
#include "common/link_store.h"

#include "common/ascii_case.h"
#include "common/document_key.h"
#include "common/document_record.h"

namespace common {

namespace {

constexpr std::string_view kMailto = "mailto:";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string LinkKey(std::string_view link) {
    std::string key(link);
    if (key.find('@') != std::string::npos) {
        key = AsciiLowered(std::move(key));
        // Lower-casing comes first because kMailto is lower-case. Each search starts again at the
        // front, so a "mailto:" that forms when an inner one is erased goes too.
        for (std::size_t at = key.find(kMailto); at != std::string::npos; at = key.find(kMailto)) {
            key.erase(at, kMailto.size());
        }
    }
    return CutKey(TrimBlanks(key));
}

bool IsEmailLinkKey(std::string_view key) {
    return key.find('@') != std::string_view::npos;
}

std::string EncodeLinkRecord(const LinkRecord& record) {
    std::string text = record.name + std::string(kLineEnd);
    // Name "Ann" with three empty lines gives 3 + 4 * 2 = 11 bytes of text.
    for (const std::string& line : record.more) text += line + std::string(kLineEnd);
    std::string value;
    AppendLengthPrefixed(value, text);
    return value;
}

LinkRecord DecodeLinkRecord(std::string_view value) {
    const std::string whole = TakeLengthPrefixed(value);
    std::string_view text = whole;
    LinkRecord record;
    std::string* lines[] = {&record.name, &record.more[0], &record.more[1], &record.more[2]};
    for (std::string* line : lines) {
        // Fields not reached stay empty, and text after the fourth line is ignored.
        if (text.empty()) break;
        std::size_t end = text.find_first_of("\r\n");
        *line = std::string(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // CR LF, or a lone CR or LF, ends a line.
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return record;
}

}  // namespace common
