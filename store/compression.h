// The compressed form of item contents: the contents cut into blocks of 32768 bytes, each
// coded by itself (literals, back-references and runs) and stored behind its 16-bit
// little-endian length. A block that would not shrink is stored as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/qdb_errors.h"

namespace store {

// Contents per block; every block but the last of an item holds exactly this many.
inline constexpr std::size_t kCompressionBlockSize = 32768;
// The longest block in a stored form: a full block kept as it is, behind its flag byte.
inline constexpr std::size_t kMaxBlockLength = kCompressionBlockSize + 1;
// What CompressBlock needs to write into: the coder may run up to 6 bytes past the input
// length before it gives up on coding and stores the block as it is.
inline constexpr std::size_t kBlockOutputSize = kCompressionBlockSize + 6;

// Block flag bytes.
inline constexpr uint8_t kCodedBlock = 0x40;
inline constexpr uint8_t kStoredBlock = 0x80;

// Damaged compressed contents: a stored form that ends inside a length or a block, a block
// longer than any block can be, an item that runs past the end of its block, a copy from
// before the start of the output, or more than 32768 bytes decoded from one block. The
// database component reports it as "The file %s is not a valid QDB file" naming its file,
// since only the component knows which file the item came from.
class CorruptDataError : public EQDBError {
  public:
    explicit CorruptDataError(const std::string& detail)
        : EQDBError("Damaged compressed contents: " + detail) {}
};

// The stored form of the contents (empty for empty contents); its size is what the index
// entry records. Raises EQDBNoCompress when the working memory cannot be had.
std::string CompressStream(std::string_view contents);

// The contents of a stored form. Raises CorruptDataError on damaged data, EQDBNoCompress when
// the working memory cannot be had.
std::string ExpandStream(std::string_view stored);

// Codes one block of 1 to 32768 input bytes into output, flag byte first; gives the block
// length, at most input.size() + 1.
std::size_t CompressBlock(std::span<const uint8_t> input,
                          std::span<uint8_t, kBlockOutputSize> output);

// Decodes one block into output and gives the number of bytes decoded. A block shorter than
// 2 bytes decodes to nothing; a flag other than the stored flag is taken as coded. Raises
// CorruptDataError when the block is damaged; never reads or writes outside the two spans.
std::size_t ExpandBlock(std::span<const uint8_t> block,
                        std::span<uint8_t, kCompressionBlockSize> output);

}  // namespace store
