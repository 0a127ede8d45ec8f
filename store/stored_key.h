// A key as a QDB file can hold it: the index ends every key with a NUL, so a key ends at its
// first NUL, and it has at most 255 bytes, cut on a character boundary. Every key that comes
// in is taken this way, so that no key the file cannot hold ever reaches it.
#pragma once

#include <string>
#include <string_view>

#include "store/qdb_format.h"
#include "store/utf8.h"

namespace store {

inline std::string StoredKey(std::string_view key) {
    return CutUtf8(key.substr(0, key.find('\0')), qdbformat::kMaxKeyBytes);
}

}  // namespace store
