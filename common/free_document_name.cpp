/*
 * Cuts the name to the bytes that the category path leaves in a key, then asks the callback about
 * the key of each candidate until one is free, and throws when the path leaves too little room.
 */
#include "common/free_document_name.h"

#include "common/document_key.h"
#include "store/utf8.h"

namespace common {

EDocumentNameNoRoom::EDocumentNameNoRoom()
    : std::runtime_error(
          "The category's path is too long to hold a document: choose a category with a "
          "shorter path or shorter category names.") {}

std::string FreeDocumentName(std::string_view categoryPath, std::string_view name,
                             const std::function<bool(const std::string& key)>& taken) {
    // Bytes that a key leaves for the name and its number after "path_".
    if (categoryPath.size() + 1 >= kMaxKeyBytes) throw EDocumentNameNoRoom();
    const std::size_t room = kMaxKeyBytes - categoryPath.size() - 1;
    std::string candidate = store::CutUtf8(name, room);
    for (unsigned long number = 1;; ++number) {
        if (!taken(MakeDocumentKey(categoryPath, candidate))) return candidate;
        const std::string suffix = " " + std::to_string(number);
        if (suffix.size() >= room) throw EDocumentNameNoRoom();
        // The full name is cut anew each time: with room for 5 bytes, "Report" gives "Repor", then
        // "Rep 1" and later "Re 10".
        const std::string base = store::CutUtf8(name, room - suffix.size());
        if (base.empty() && !name.empty()) throw EDocumentNameNoRoom();
        candidate = base + suffix;
    }
}

}  // namespace common
