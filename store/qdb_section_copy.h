// Bulk copies of a QDB file's sections between files, never holding a whole section in
// memory, and the integer fields of the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "store/chunk_buffer.h"
#include "store/file_access.h"

namespace store {

// Applied to every chunk on its way (the keystream cipher restarts at each chunk, so the
// chunking is part of an enciphered section's format).
using ChunkTransform = std::function<void(unsigned char* chunk, std::size_t n)>;

// The chunk buffer of a section copy. A plain copy may get a smaller buffer when memory is
// short; a transformed one gets exactly the section's chunk size or raises EQDBNoCompress,
// because its chunk boundaries are part of the data.
ChunkBuffer SectionBuffer(int64_t sectionLength, bool transformed);

// Copies n bytes of `from`, starting at fromOffset, to the current position of `to` through
// the env's range copy (inside the kernel where the system can), asking again after a short
// copy. Returns false when `from` ends first.
bool CopyRangeExact(FileEnv& env, File& from, int64_t fromOffset, File& to, int64_t n);

// Reads exactly n bytes; false when the file ends first.
bool ReadExact(File& file, void* buffer, std::size_t n);

// 32-bit little-endian integers of the file layout.
bool ReadInt32LE(File& file, int32_t& value);
void WriteInt32LE(File& file, int32_t value);

}  // namespace store
