#include "floater/records/floater_record.h"

#include "common/document_header.h"
#include "common/document_record.h"

namespace floater {

std::string FloaterHeaderText(std::string_view name, common::DateTime modified,
                              common::DateTime created) {
    common::DocumentHeader header;
    header.name = std::string(name);
    header.modified = modified;
    header.created = created;
    header.imageIndex = -1;
    // No caret line, column, top line or bookmarks: lines 5 and 6 stay empty, 7 and 8 absent.
    return common::BuildHeaderText(header);
}

std::string FloaterRecord(std::string_view name, std::string_view text, common::DateTime modified,
                          common::DateTime created) {
    return common::EncodeDocumentRecord(FloaterHeaderText(name, modified, created), text);
}

}  // namespace floater
