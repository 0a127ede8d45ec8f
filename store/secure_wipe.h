// Zeroing of memory that held key material, in a way the compiler may not drop as a dead
// store.
#pragma once

#include <cstddef>
#include <string>

namespace store {

void SecureWipe(void* data, std::size_t size);

// Zeroes every byte the string's buffer holds (its whole capacity, not only its length),
// then empties it; the buffer itself stays allocated, so no copy is left behind.
void SecureWipe(std::string& text);

}  // namespace store
