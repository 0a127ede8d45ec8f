// Buffers for bulk copies, sized to the data and shrinking when memory is short.
#pragma once

#include <cstdint>
#include <memory>

namespace store {

inline constexpr int32_t kMinChunk = 1024;
inline constexpr int32_t kMaxChunk = 524288;

struct ChunkBuffer {
    std::unique_ptr<unsigned char[]> data;
    int32_t size = 0;
};

// A buffer of n bytes clamped to [1024, 524288], halved for as long as the memory cannot be
// had.
ChunkBuffer AllocChunkBuffer(int32_t n);

// A buffer of exactly n bytes clamped to [1024, 524288], never smaller: for copies whose chunk
// boundaries are part of the data (enciphered sections). Raises EQDBNoCompress "Insufficient
// memory to compress or expand" when that much memory cannot be had.
ChunkBuffer AllocFullChunkBuffer(int32_t n);

}  // namespace store
