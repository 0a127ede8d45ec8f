#include "store/chunk_buffer.h"

#include <algorithm>
#include <new>

#include "store/qdb_errors.h"

namespace store {

ChunkBuffer AllocChunkBuffer(int32_t n) {
    int32_t size = std::clamp(n, kMinChunk, kMaxChunk);
    // Short of memory, a smaller chunk only means more file calls; the copy still works.
    // Below one byte there is nothing left to try, and the caller learns of it.
    for (;;) {
        try {
            ChunkBuffer buffer;
            buffer.data.reset(new unsigned char[static_cast<std::size_t>(size)]);
            buffer.size = size;
            return buffer;
        } catch (const std::bad_alloc&) {
            if (size <= 1) throw;
            size /= 2;
        }
    }
}

ChunkBuffer AllocFullChunkBuffer(int32_t n) {
    ChunkBuffer buffer;
    buffer.size = std::clamp(n, kMinChunk, kMaxChunk);
    try {
        buffer.data.reset(new unsigned char[static_cast<std::size_t>(buffer.size)]);
    } catch (const std::bad_alloc&) {
        // A smaller chunk would cut the section where the writer did not, and deciphering
        // would silently give wrong bytes; failing is the only sound answer.
        throw EQDBNoCompress(msg::kNoMemory);
    }
    return buffer;
}

}  // namespace store
