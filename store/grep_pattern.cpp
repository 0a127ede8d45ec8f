#include "store/grep_pattern.h"

#include <string>

namespace store {
namespace {

// Bytes that are not part of a well-formed UTF-8 sequence become values above the Unicode
// range, one per byte, so they match only themselves.
constexpr char32_t kStrayByteBase = 0x110000;

std::u32string DecodeLenient(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b < 0x80) {
            length = 1;
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
            min = 0x10000;
        }
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.push_back(cp);
            i += length;
        } else {
            out.push_back(kStrayByteBase + b);
            ++i;
        }
    }
    return out;
}

char32_t FoldAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// Characters below this code cannot be class members (they ended a member list in the
// original code layout); leaving them out keeps classes from matching control characters.
constexpr char32_t kLowestMember = 16;

void AddMembers(GrepInstruction& in, char32_t low, char32_t high) {
    if (low < kLowestMember) low = kLowestMember;
    if (low <= high) in.ranges.emplace_back(low, high);
}

// Compiles the class that starts with "[" at p[i]; advances i behind its "]". False when the
// pattern ends before "]".
bool CompileClass(const std::u32string& p, std::size_t& i, bool caseSensitive,
                  std::vector<GrepInstruction>& code) {
    auto fold = [&](char32_t c) { return caseSensitive ? c : FoldAscii(c); };
    const std::size_t open = i;
    GrepInstruction in{open + 1 < p.size() && p[open + 1] == U'^' ? GrepOp::kNegatedClass
                                                                  : GrepOp::kClass};
    // Members start right after "[", so the "^" of a negated class is a member as well.
    std::size_t j = open + 1;
    while (j < p.size() && p[j] != U']') {
        if (p[j] == U'\\' && j + 2 < p.size() && p[j + 1] == U'\\') {
            const char32_t c = fold(p[j + 2]);
            AddMembers(in, c, c);
            j += 3;
        } else if (p[j] == U'-' && j > open + 1 && j + 1 < p.size() && p[j + 1] != U']') {
            // A range from the character before the "-" (already a member) to the one after.
            AddMembers(in, fold(p[j - 1]), fold(p[j + 1]));
            j += 2;
        } else {
            const char32_t c = fold(p[j]);
            AddMembers(in, c, c);
            ++j;
        }
    }
    if (j >= p.size()) return false;
    if (in.op == GrepOp::kClass && j == open + 4 && p[open + 2] == U'-') {
        // "[" low "-" high "]": a plain code range, control characters included.
        in = GrepInstruction{GrepOp::kRange, fold(p[open + 1]), fold(p[open + 3])};
    }
    code.push_back(std::move(in));
    i = j + 1;
    return true;
}

bool InRanges(const GrepInstruction& in, char32_t c) {
    for (const auto& [low, high] : in.ranges) {
        if (c >= low && c <= high) return true;
    }
    return false;
}

bool MatchesOne(const GrepInstruction& in, char32_t c) {
    switch (in.op) {
        case GrepOp::kLiteral:
            return c == in.low;
        case GrepOp::kAny:
            return c != U'\r' && c != U'\n';
        case GrepOp::kClass:
            return InRanges(in, c);
        case GrepOp::kNegatedClass:
            return c != U'^' && !InRanges(in, c);
        case GrepOp::kLetter:
            return FoldAscii(c) >= U'a' && FoldAscii(c) <= U'z';
        case GrepOp::kDigit:
            return c >= U'0' && c <= U'9';
        case GrepOp::kLetterOrDigit:
            return (FoldAscii(c) >= U'a' && FoldAscii(c) <= U'z') || (c >= U'0' && c <= U'9');
        case GrepOp::kSeparator:
            return c != U' ' && c <= 64;
        case GrepOp::kRange:
            return c >= in.low && c <= in.high;
        case GrepOp::kKeyEnd:
        case GrepOp::kWordEnd:
            break;
    }
    return false;
}

bool MatchVerdict(const GrepProgram& program, const std::u32string& key, std::size_t start) {
    if (program.atStart) return start == 0;
    if (program.atWordStart) return start == 0 || key[start - 1] <= 64;  // blank included
    return true;
}

}  // namespace

GrepProgram CompilePattern(std::string_view pattern, bool caseSensitive) {
    GrepProgram program;
    program.caseSensitive = caseSensitive;
    auto fold = [&](char32_t c) { return caseSensitive ? c : FoldAscii(c); };
    const std::u32string p = DecodeLenient(pattern);
    const std::size_t n = p.size();
    std::size_t i = 0;
    while (i < n && program.valid) {
        const char32_t c = p[i];
        switch (c) {
            case U'^':
            case U'%':
                program.valid = i == 0;
                (c == U'^' ? program.atStart : program.atWordStart) = program.valid;
                ++i;
                break;
            case U'$':
            case U'&':
                program.valid = i == n - 1;
                if (program.valid) {
                    program.code.push_back({c == U'$' ? GrepOp::kKeyEnd : GrepOp::kWordEnd});
                }
                ++i;
                break;
            case U'.':
                program.code.push_back({GrepOp::kAny});
                ++i;
                break;
            case U'[':
                program.valid = CompileClass(p, i, caseSensitive, program.code);
                break;
            case U':': {
                // A trailing ":" names no class: invalid like an unknown class name.
                const char32_t x = i + 1 < n ? p[i + 1] : U'?';
                switch (x) {
                    case U' ':
                        program.code.push_back({GrepOp::kSeparator});
                        break;
                    case U'a':
                    case U'A':
                        program.code.push_back({GrepOp::kLetter});
                        break;
                    case U'd':
                    case U'D':
                        program.code.push_back({GrepOp::kDigit});
                        break;
                    case U'n':
                    case U'N':
                        program.code.push_back({GrepOp::kLetterOrDigit});
                        break;
                    default:
                        program.valid = false;
                }
                i += 2;
                break;
            }
            case U'\\':
                // Two backslashes escape the character after them; a single one, or two at
                // the very end, stand for themselves.
                if (i + 2 < n && p[i + 1] == U'\\') {
                    program.code.push_back({GrepOp::kLiteral, fold(p[i + 2])});
                    i += 3;
                } else {
                    program.code.push_back({GrepOp::kLiteral, U'\\'});
                    ++i;
                }
                break;
            default:
                program.code.push_back({GrepOp::kLiteral, fold(c)});
                ++i;
        }
    }
    return program;
}

bool MatchPattern(const GrepProgram& program, std::string_view keyText) {
    if (keyText.empty() || program.code.empty()) return false;
    std::u32string key = DecodeLenient(keyText);
    if (!program.caseSensitive) {
        for (char32_t& c : key) c = FoldAscii(c);
    }
    const std::size_t n = key.size();
    bool result = false;
    // The pattern has no repetition, so each start position costs at most one pass over the
    // code: no backtracking.
    for (std::size_t start = 0; start < n; ++start) {
        std::size_t pos = start;
        bool matched = true;
        for (const GrepInstruction& in : program.code) {
            if (in.op == GrepOp::kKeyEnd) {
                return pos == n && MatchVerdict(program, key, start);
            }
            if (in.op == GrepOp::kWordEnd) {
                const bool wordEnds = pos == n || key[pos] < 64;  // a blank is below 64
                return wordEnds && MatchVerdict(program, key, start);
            }
            if (pos == n || !MatchesOne(in, key[pos])) {
                matched = false;
                break;
            }
            ++pos;
        }
        if (matched) result = MatchVerdict(program, key, start);
    }
    return result;
}

}  // namespace store
