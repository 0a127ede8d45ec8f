// The text of an INI file held in memory: sections of key=value lines, looked up without
// regard to the case of section and key names. Every line that is not changed keeps its
// exact bytes, so sections, comments and blank lines written by others survive a rewrite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class IniDocument {
  public:
    IniDocument() = default;
    // Any bytes parse: lines that are neither "[section]" nor "key=value" are kept as they are.
    explicit IniDocument(std::string_view text);

    // The value of the first such key in the first such section, without the blanks around it
    // and without one pair of enclosing quotes; nothing when the key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Replaces the value of the key or adds the key at the end of its section; adds the
    // section at the end when missing. Line breaks inside the value become blanks, since a
    // value is one line.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);
    // Removes the first such key of the first such section.
    void DeleteKey(std::string_view section, std::string_view key);

    // Typed reads as the settings file gives them: a missing key, or a value that is not a
    // number, gives the default; a Boolean is true when its number is not 0.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    bool HasSection(std::string_view section) const;
    // Key names of the first such section, in file order, as spelt in the file.
    std::vector<std::string> Keys(std::string_view section) const;

    std::string Text() const;

  private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r" or empty for a last line without one
    };
    struct Range {
        std::size_t header;  // index of the "[section]" line
        std::size_t end;     // one past the last line of the section
    };

    std::optional<Range> FindSection(std::string_view section, std::size_t from = 0) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
    std::string NewLineEnd() const;

    std::vector<Line> lines_;
};

// A whole number as INI values hold them: decimal with an optional sign, or "0x" and up to
// eight hexadecimal digits (taken as a 32-bit pattern, so colours like 0xFFFFFFFF read as -1);
// blanks around it are ignored. Nothing for any other text or a number out of range.
std::optional<int32_t> ParseIniInteger(std::string_view text);

// Compares two names as the INI file does: ASCII letters without regard to case, every other
// byte exactly.
bool SameIniName(std::string_view a, std::string_view b);

}  // namespace common
