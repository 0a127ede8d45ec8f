// Byte layout constants of a QDB file: markers, field sizes and the bytes of a new empty file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace store::qdbformat {

// A marker is three ASCII letters and a NUL byte.
inline constexpr int kMarkerSize = 4;
inline constexpr std::string_view kFileMarker = "QDB";
inline constexpr std::string_view kPasswordMarker = "QPW";
inline constexpr std::string_view kIndexMarker = "QIX";
inline constexpr int kVerifierSize = 20;

// Header length before the data section length, without and with a password.
inline constexpr int64_t kHeaderPlain = kMarkerSize;
inline constexpr int64_t kHeaderWithPassword = kMarkerSize + kMarkerSize + kVerifierSize;

// Smallest index entry: an empty key (its NUL alone) and three 32-bit fields.
inline constexpr int64_t kMinEntrySize = 1 + 3 * 4;
inline constexpr int32_t kMaxKeyBytes = 255;
inline constexpr std::size_t kMaxPasswordBytes = 255;
inline constexpr std::size_t kMaxFilterBytes = 255;
inline constexpr int32_t kKnownFlags = 3;  // bit 0 setting, bit 1 compressed

// Sections are addressed with 32-bit signed offsets.
inline constexpr int64_t kMaxSectionLength = INT32_MAX;

// Written when a file that does not exist is opened. The fifth byte of the index section is
// never read; a closed empty database is the same without it (20 bytes).
inline constexpr std::array<unsigned char, 21> kEmptyFile = {
    'Q', 'D', 'B', 0,  // file marker
    0,   0,   0,   0,  // data section length 0
    'Q', 'I', 'X', 0,  // index marker
    5,   0,   0,   0,  // index section length 5
    0,   0,   0,   0,  // entry count 0
    0};

// Prefixes of the temporary files.
inline constexpr std::string_view kDataPrefix = "QDB";   // working data file, compaction
inline constexpr std::string_view kIndexPrefix = "QIX";  // working index file
inline constexpr std::string_view kPackPrefix = "QDD";   // new QDB file being packed

// The setting item that asks for case-sensitive item keys.
inline constexpr const char* kCaseSensitiveSetting = "QDBCaseSensitive";

}  // namespace store::qdbformat
