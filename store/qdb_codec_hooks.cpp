#include "store/qdb_codec_hooks.h"

#include "store/qdb_errors.h"

namespace store {

// No compressor is linked in yet: items are stored plain.
bool CompressItemContents(const std::string& /*contents*/, std::string& /*stored*/) {
    return false;
}

// Without an expander a compressed item cannot be read; the caller reports the file as
// not valid.
void ExpandItemContents(const std::string& /*stored*/, std::string& /*contents*/) {
    throw EQDBNoCompress(msg::kNoMemory);
}

// Without the digest no password can be checked, so every protected file is refused.
bool PasswordMatchesVerifier(const std::string& /*password*/, const unsigned char* /*verifier*/) {
    return false;
}

}  // namespace store
