// The points where the database engine hands item contents to the compressor and checks a
// file's password. The coders themselves live elsewhere; these are the only places that call
// them.
#pragma once

#include <string>

namespace store {

// Turns contents into their stored compressed form. Returns false when no compressor is
// available; the item is then stored as it is, with the compressed flag clear, which every
// reader handles.
bool CompressItemContents(const std::string& contents, std::string& stored);

// Turns the stored form of a compressed item back into its contents. Throws an EQDBError
// when the stored form cannot be expanded.
void ExpandItemContents(const std::string& stored, std::string& contents);

// True when password gives the 20-byte verifier stored after a file's password marker.
bool PasswordMatchesVerifier(const std::string& password, const unsigned char* verifier);

}  // namespace store
