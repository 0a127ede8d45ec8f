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

std::string TextWithCrLfLines(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            text.append(bytes.substr(i));
            text += "\r\n";
            break;
        }
        text.append(bytes.substr(i, end - i));
        text += "\r\n";
        i = end + 1;
        if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
    }
    return text;
}

}  // namespace floater
