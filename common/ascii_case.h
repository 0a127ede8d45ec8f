// Letter case of ASCII letters only, as keys and INI names compare: every other byte, UTF-8
// sequences included, stays as it is, whatever the locale.
#pragma once

#include <string>

namespace common {

inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline std::string AsciiLowered(std::string text) {
    for (char& c : text) c = AsciiLower(c);
    return text;
}

inline std::string AsciiUppered(std::string text) {
    for (char& c : text) c = AsciiUpper(c);
    return text;
}

}  // namespace common
