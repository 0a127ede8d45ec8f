/*
 * Packs a document's header and text into one value and unpacks them by their lengths. TakePart
 * shortens the view it is given, so ViewDocumentRecord must take the parts in the order
 * EncodeDocumentRecord appended them. HeaderFromHead computes positions itself because it may be
 * given only the value's first bytes. Returned views point into the caller's bytes, which must
 * outlive them.
 */
#include "common/document_record.h"

#include <cstdint>
#include <limits>

namespace common {

void AppendLengthPrefixed(std::string& out, std::string_view part) {
    // Checked before anything is appended, so a refused part leaves out unchanged.
    if (part.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("document too long");
    }
    for (int i = 0; i < 4; ++i) out += static_cast<char>((part.size() >> (8 * i)) & 0xFF);
    out += part;
}

// Takes one length-prefixed part off the front of value, where it lies.
std::string_view TakePart(std::string_view& value) {
    if (value.size() < 4) throw EDamagedRecord();
    uint32_t n = 0;
    // Where char is signed, a byte of 0x80 or more would without the cast be sign-extended over
    // the higher bits.
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(value[i]);
    value.remove_prefix(4);
    if (n > value.size()) throw EDamagedRecord();
    const std::string_view part = value.substr(0, n);
    value.remove_prefix(n);
    return part;
}

std::string EncodeDocumentRecord(std::string_view header, std::string_view text) {
    std::string out;
    out.reserve(8 + header.size() + text.size());
    AppendLengthPrefixed(out, header);
    AppendLengthPrefixed(out, text);
    return out;
}

DocumentRecordView ViewDocumentRecord(std::string_view value) {
    DocumentRecordView record;
    record.header = TakePart(value);
    record.text = TakePart(value);
    return record;
}

std::string TakeLengthPrefixed(std::string_view& value) {
    return std::string(TakePart(value));
}

DocumentRecord DecodeDocumentRecord(std::string_view value) {
    const DocumentRecordView view = ViewDocumentRecord(value);
    return {std::string(view.header), std::string(view.text)};
}

std::optional<std::string_view> HeaderFromHead(std::string_view head, std::size_t wholeSize) {
    if (head.size() >= wholeSize) return ViewDocumentRecord(head.substr(0, wholeSize)).header;
    // Positions are 64-bit so that adding to a length near 2^32 cannot wrap.
    auto lengthAt = [head](uint64_t at) -> std::optional<uint64_t> {
        if (head.size() < at + 4) return std::nullopt;
        uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(head[at + i]);
        return n;
    };
    const std::optional<uint64_t> header = lengthAt(0);
    if (!header) return std::nullopt;
    // A header of 300 bytes puts the text's length at 304, so head must hold 308 bytes.
    const std::optional<uint64_t> text = lengthAt(4 + *header);
    if (!text) return std::nullopt;
    // The lengths are checked against the whole value, as a read of all of it would.
    if (8 + *header + *text > wholeSize) throw EDamagedRecord();
    return head.substr(4, *header);
}

}  // namespace common
