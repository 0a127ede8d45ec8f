// Zeroing of memory that held key material, in a way the compiler may not drop as a dead
// store.
#pragma once

#include <cstddef>

namespace store {

void SecureWipe(void* data, std::size_t size);

}  // namespace store
