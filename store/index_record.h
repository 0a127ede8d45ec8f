// The index record of one key of an open database: where its stored contents lie, how many
// bytes they take and what kind of entry it is.
#pragma once

#include <cstdint>

namespace store {

// Flag bits of an index entry.
inline constexpr int32_t kFlagSetting = 1;
inline constexpr int32_t kFlagCompressed = 2;

struct TIndex {
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t Flags = 0;
};

}  // namespace store
