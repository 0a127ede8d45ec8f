#include "common/document_record.h"

#include <cstdint>
#include <limits>

namespace common {
namespace {

void AppendLength(std::string& out, std::size_t n) {
    if (n > std::numeric_limits<uint32_t>::max()) throw std::length_error("document too long");
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// Takes one length-prefixed part off the front of value.
std::string TakePart(std::string_view& value) {
    if (value.size() < 4) throw EDamagedRecord();
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(value[i]);
    value.remove_prefix(4);
    if (n > value.size()) throw EDamagedRecord();
    std::string part(value.substr(0, n));
    value.remove_prefix(n);
    return part;
}

}  // namespace

std::string EncodeDocumentRecord(std::string_view header, std::string_view text) {
    std::string out;
    out.reserve(8 + header.size() + text.size());
    AppendLength(out, header.size());
    out += header;
    AppendLength(out, text.size());
    out += text;
    return out;
}

DocumentRecord DecodeDocumentRecord(std::string_view value) {
    DocumentRecord record;
    record.header = TakePart(value);
    record.text = TakePart(value);
    return record;
}

}  // namespace common
