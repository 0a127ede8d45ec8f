/*
 * Splits a text into lines that keep their own line ends, and scans those lines afresh at each
 * call, so no index has to follow the edits. Lookups go through FindSection and then FindKey,
 * whose line numbers hold only until lines are inserted or erased. Edits change the line list in
 * place, and Text joins it again, which gives back the parsed bytes when nothing was changed. The
 * typed reads build on Get and ParseIniInteger.
 */
#include "common/ini_document.h"

#include <algorithm>

#include "common/ascii_case.h"

namespace common {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Whatever follows the first "]" is ignored: "[ Main ] ; note" gives "Main". "[]" is a section
    // too, with an empty name.
    return Trim(t.substr(1, close - 1));
}

// Both views point into the text that was split, so they hold only while that line stays
// unchanged.
struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> SplitKeyValue(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return std::nullopt;
    // The first "=" divides the line, so "a=b=c" has the value "b=c". A ";" further on starts no
    // comment but belongs to the value.
    auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return KeyValue{key, Trim(t.substr(eq + 1))};
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// A line break left in a value would split it into further lines when the text is parsed again. CR
// LF becomes two blanks.
std::string OneLine(std::string_view value) {
    std::string out(value);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

IniDocument::IniDocument(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t brk = text.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            lines_.push_back({std::string(text.substr(pos)), ""});
            break;
        }
        // CR LF counts as one line end, else it would yield an extra empty line. "a\r\nb" gives
        // "a" ended by CR LF and "b" with no end.
        std::size_t endLen =
            (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1;
        lines_.push_back(
            {std::string(text.substr(pos, brk - pos)), std::string(text.substr(brk, endLen))});
        pos = brk + endLen;
    }
}

std::optional<IniDocument::Range> IniDocument::FindSection(std::string_view section,
                                                           std::size_t from) const {
    for (std::size_t i = from; i < lines_.size(); ++i) {
        std::string_view text = lines_[i].text;
        if (i == 0 && text.starts_with(kBom)) text.remove_prefix(kBom.size());
        // A byte order mark stays in the first line's bytes but is no part of its name.
        auto name = SectionName(text);
        if (!name || !SameIniName(*name, section)) continue;
        // Any next header ends the section, even one of the same name. For "[A]", "x=1", "[B]" the
        // range of A is 0 to 2.
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        auto kv = SplitKeyValue(lines_[i].text);
        if (kv && SameIniName(kv->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    auto range = FindSection(section);
    if (!range) return std::nullopt;
    auto line = FindKey(*range, key);
    if (!line) return std::nullopt;
    // FindKey returns only lines that SplitKeyValue accepts, so the result can be dereferenced
    // without a check.
    return std::string(Unquote(SplitKeyValue(lines_[*line].text)->value));
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    auto value = Get(section, key);
    // A key with nothing after its "=" is present, so it gives an empty string and not the
    // default.
    return value ? *value : std::string(defaultValue);
}

int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t defaultValue) const {
    auto value = Get(section, key);
    if (!value) return defaultValue;
    return ParseIniInteger(*value).value_or(defaultValue);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section).has_value();
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    auto range = FindSection(section);
    if (!range) return keys;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (auto kv = SplitKeyValue(lines_[i].text)) keys.emplace_back(kv->key);
    }
    return keys;
}

std::string IniDocument::NewLineEnd() const {
    // New lines take the first line end found, so they match the way the file begins.
    for (const Line& line : lines_) {
        if (!line.end.empty()) return line.end;
    }
    return "\n";
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string clean = OneLine(value);
    const std::string end = NewLineEnd();
    if (auto range = FindSection(section)) {
        if (auto line = FindKey(*range, key)) {
            // Keep the key as spelt in the file and any indentation before it.
            std::string& text = lines_[*line].text;
            // FindKey matched this line, so it has an "=". Blanks around the "=" go: setting "
            // Size = 5" to 7 gives "  Size=7", with its line end untouched.
            std::size_t eq = text.find('=');
            std::string head = text.substr(0, eq);
            while (!head.empty() && IsBlank(head.back())) head.pop_back();
            text = head + "=" + clean;
            return;
        }
        // After the section's last non-blank line, so blank lines between sections stay
        // between sections.
        std::size_t at = range->end;
        while (at > range->header + 1 && Trim(lines_[at - 1].text).empty()) --at;
        // Without an end on the last line, the new key would run on in it, as in "x=1y=2".
        if (at == lines_.size() && !lines_.empty() && lines_.back().end.empty()) {
            lines_.back().end = end;
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                      Line{std::string(key) + "=" + clean, end});
        return;
    }
    if (!lines_.empty()) {
        if (lines_.back().end.empty()) lines_.back().end = end;
        // A blank line sets the new section apart, unless the last line is blank already.
        if (!Trim(lines_.back().text).empty()) lines_.push_back({"", end});
    }
    lines_.push_back({"[" + std::string(section) + "]", end});
    lines_.push_back({std::string(key) + "=" + clean, end});
}

void IniDocument::EraseSection(std::string_view section) {
    // Each pass removes at least the header, so the loop ends; the search is repeated because
    // erasing shifts the later lines.
    while (auto range = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    }
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    auto range = FindSection(section);
    if (!range) return;
    if (auto line = FindKey(*range, key)) {
        // If the section holds the key twice, the later line is the one that Get finds from now
        // on.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
    }
}

std::string IniDocument::Text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

std::optional<int32_t> ParseIniInteger(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    int64_t value = 0;
    // A bare "0x" is left to the decimal loop, which rejects it at the "x".
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        t.remove_prefix(2);
        if (t.size() > 8) return std::nullopt;
        uint32_t bits = 0;
        for (char c : t) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            bits = bits * 16 + static_cast<uint32_t>(digit);
        }
        // The sign applies after the pattern is read as signed: "-0xFFFFFFFF" gives 1.
        value = static_cast<int32_t>(bits);
        return static_cast<int32_t>(negative ? -value : value);
    }
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking at each digit keeps a long number from overflowing 64 bits. The limit is
        // 2147483648, one above INT32_MAX, because with a minus sign that is a valid value; the
        // range check below rejects it without one.
        if (value > int64_t{1} << 31) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace common
