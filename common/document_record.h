// The stored value of a document: a 32-bit little-endian length and the header text, then a
// 32-bit little-endian length and the document text. No padding, no terminators.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

inline constexpr const char* kDamagedRecord = "Damaged document record";

// A stored value whose length fields do not fit inside it.
class EDamagedRecord : public std::runtime_error {
  public:
    EDamagedRecord() : std::runtime_error(kDamagedRecord) {}
};

struct DocumentRecord {
    std::string header;  // CR LF ended lines; see document_header.h
    std::string text;    // the document text, paragraphs separated by CR LF

    bool operator==(const DocumentRecord&) const = default;
};

// One part of a stored value: its 32-bit little-endian length and its bytes. Link records
// are one such part, document records two.
void AppendLengthPrefixed(std::string& out, std::string_view part);
// Takes one part off the front of value; throws EDamagedRecord when it runs past the end.
std::string TakeLengthPrefixed(std::string_view& value);

std::string EncodeDocumentRecord(std::string_view header, std::string_view text);
inline std::string EncodeDocumentRecord(const DocumentRecord& record) {
    return EncodeDocumentRecord(record.header, record.text);
}

// Both parts of a stored value where they lie in it, for a reader that copies nothing.
struct DocumentRecordView {
    std::string_view header;
    std::string_view text;
};

// Reads both parts by their lengths; bytes after the text are ignored. Throws EDamagedRecord
// when a length runs past the end of the value.
DocumentRecordView ViewDocumentRecord(std::string_view value);
DocumentRecord DecodeDocumentRecord(std::string_view value);

// The header of a stored value of wholeSize bytes, found in its first bytes (head), so that a
// reader of many headers need not read every text. Nothing when head is too short to hold the
// header and the text's length; throws EDamagedRecord where ViewDocumentRecord would for the
// whole value.
std::optional<std::string_view> HeaderFromHead(std::string_view head, std::size_t wholeSize);

}  // namespace common
