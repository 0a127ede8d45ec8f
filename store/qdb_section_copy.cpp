/*
 * Moves bytes between open files in loops that tolerate short transfers, and chooses buffers for
 * chunked section copies. The reading and copying loops ask again until the full count has passed,
 * and report false once a call yields zero bytes. The integer functions work byte by byte with
 * shifts, so the file layout does not depend on the host's byte order.
 */
#include "store/qdb_section_copy.h"

#include <algorithm>

#include "store/chunk_buffer.h"
#include "store/qdb_password.h"

namespace store {

bool ReadExact(File& file, void* buffer, std::size_t n) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t got = file.Read(p + done, n - done);
        if (got == 0) return false;
        done += got;
    }
    return true;
}

bool ReadInt32LE(File& file, int32_t& value) {
    unsigned char b[4];
    // On a short read the caller's value is left untouched.
    if (!ReadExact(file, b, 4)) return false;
    value = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                 uint32_t{b[3]} << 24);
    return true;
}

void WriteInt32LE(File& file, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    file.Write(b, 4);
}

bool CopyRangeExact(FileEnv& env, File& from, int64_t fromOffset, File& to, int64_t n) {
    // A count of zero or less copies nothing and succeeds.
    while (n > 0) {
        const std::size_t got = env.CopyRange(from, fromOffset, to, static_cast<std::size_t>(n));
        if (got == 0) return false;
        fromOffset += static_cast<int64_t>(got);
        n -= static_cast<int64_t>(got);
    }
    return true;
}

ChunkBuffer SectionBuffer(int64_t sectionLength, bool transformed) {
    // A transformed (enciphered) section must be cut exactly where its writer cut it.
    if (transformed) return AllocFullChunkBuffer(SectionChunkSize(sectionLength));
    // A plain 100-byte section asks for 100 bytes here, while a transformed one gets 1024.
    return AllocChunkBuffer(static_cast<int32_t>(std::min<int64_t>(sectionLength, kMaxChunk)));
}

}  // namespace store
