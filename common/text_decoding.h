// Text that comes from outside in an unknown encoding, as UTF-8 for storing.
#pragma once

#include <string>
#include <string_view>

namespace common {

// The bytes themselves when they are valid UTF-8; otherwise each byte read as Windows-1252
// (the encoding older servers and files of this kind use), so every byte stays a character.
std::string Utf8OrWindows1252(std::string_view bytes);

}  // namespace common
