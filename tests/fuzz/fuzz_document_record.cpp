// Document records from the database must decode or be refused as damaged, never crash;
// whatever decodes must encode back to the same leading bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/document_header.h"
#include "common/document_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view value(reinterpret_cast<const char*>(data), size);
    common::DocumentRecord record;
    try {
        record = common::DecodeDocumentRecord(value);
    } catch (const common::EDamagedRecord&) {
        return 0;
    }
    std::string again = common::EncodeDocumentRecord(record);
    if (value.substr(0, again.size()) != again) std::abort();

    auto lines = common::SplitHeaderLines(record.header);
    for (int i = common::kHeaderName; i <= common::kHeaderBookmarks; ++i) {
        std::string line = common::HeaderLineAt(lines, i);
        (void)common::ValueTextToDateTime(line);
        (void)common::ParseHeaderInteger(line);
    }
    (void)common::ParseBookmarks(common::HeaderLineAt(lines, common::kHeaderBookmarks));
    return 0;
}
