// Feeds arbitrary bytes to the expander as a stored form, which must either decode or raise a
// store error, and checks that compressing the same bytes round-trips.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        const std::string contents = store::ExpandStream(input);
        // A stored form decodes to at most one full block per three stored bytes.
        if (contents.size() > (size / 3 + 1) * store::kCompressionBlockSize) std::abort();
    } catch (const store::EQDBError&) {
        // Damaged data is reported, never a crash.
    }
    if (store::ExpandStream(store::CompressStream(input)) != input) std::abort();
    return 0;
}
