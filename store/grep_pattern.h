// The pattern language of the grep-style key filter: literal characters, "." (any character
// but CR and LF), "[...]" and "[^...]" classes, "[a-z]" ranges, the named classes ":a"
// (letter), ":d" (digit), ":n" (letter or digit) and ": " (separator), a leading "^" (match
// at the key's start) or "%" (match at a word's start), a trailing "$" (key end) or "&"
// (word end), and "\\" escaping the next character. There is no repetition, so a pattern
// always matches a fixed number of characters. Characters are UTF-8 code points.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace store {

enum class GrepOp {
    kLiteral,        // equals `low`
    kKeyEnd,         // "$": the key ends here
    kAny,            // ".": anything but CR and LF
    kClass,          // one of the members or ranges
    kNegatedClass,   // none of the members or ranges
    kWordEnd,        // "&": the key ends here or goes on with a separator
    kLetter,         // ":a"
    kDigit,          // ":d"
    kLetterOrDigit,  // ":n"
    kSeparator,      // ": ": not a blank, code 64 or below
    kRange,          // code from `low` to `high`
};

struct GrepInstruction {
    GrepOp op;
    char32_t low = 0;
    char32_t high = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges{};  // class members, as ranges
};

struct GrepProgram {
    std::vector<GrepInstruction> code;
    bool atStart = false;      // "^"
    bool atWordStart = false;  // "%"
    bool valid = true;
    bool caseSensitive = true;
};

// Compiles a pattern. When not caseSensitive, every character written into the code is
// folded to a small letter (ASCII only).
GrepProgram CompilePattern(std::string_view pattern, bool caseSensitive);

// The verdict of the last start position at which the whole pattern matched, or the final
// verdict at the first position that reaches "$" or "&". False for an empty key or a pattern
// with nothing to match.
bool MatchPattern(const GrepProgram& program, std::string_view key);

}  // namespace store
