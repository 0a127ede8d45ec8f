#include "store/secure_wipe.h"

#include <string.h>

namespace store {

void SecureWipe(void* data, std::size_t size) {
    if (data != nullptr && size > 0) explicit_bzero(data, size);
}

void SecureWipe(std::string& text) {
    // Growing to the capacity never reallocates, and makes the whole buffer addressable.
    text.resize(text.capacity());
    SecureWipe(text.data(), text.size());
    text.clear();
}

}  // namespace store
