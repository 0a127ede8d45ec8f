// The one rule by which bytes become text, wherever the bytes come from: a record or a key in
// the database, a line of the tree file, a file being imported, a drop, a server's answer.
// Stored text is UTF-8, but bytes written by other programs or found on disk may be in an
// older single-byte encoding, or a mix of both.
//
// Each well-formed UTF-8 sequence is its character; each byte that is not part of one is its
// Windows-1252 character (the five bytes that encoding leaves free keep their own code points,
// U+0081, U+008D, U+008F, U+0090 and U+009D). So every byte stays a character of its own, as
// the database's key order already counts it, and no text ever gains a U+FFFD that its bytes
// did not hold.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// The text the bytes stand for, to be shown or edited.
QString TextFromBytes(std::string_view bytes);
// The same text as UTF-8: the bytes themselves when they are well-formed UTF-8 already.
std::string Utf8FromBytes(std::string_view bytes);
// Whether the bytes are well-formed UTF-8 throughout (then they are their own text).
bool IsWellFormedUtf8(std::string_view bytes);
// The length of the well-formed UTF-8 sequence that starts at bytes[at]; 0 when the byte
// there begins none (a byte the rule reads as its Windows-1252 character).
std::size_t Utf8SequenceLengthAt(std::string_view bytes, std::size_t at);
// The number of characters (code points) the bytes stand for by the rule above.
std::size_t CharacterCount(std::string_view bytes);

}  // namespace common
