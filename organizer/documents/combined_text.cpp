/*
 * Joins document texts with CR LF, taking them either directly or from the repository for a list's
 * selected rows.
 */
#include "organizer/documents/combined_text.h"

#include "common/document_key.h"
#include "common/document_record.h"
#include "common/document_repository.h"
#include "organizer/documents/document_list_state.h"

std::string CombinedText(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    // Cuts only the last CR LF: "a" and "b" give "a", CR LF, "b". With no texts there is nothing
    // to cut, and the size minus 2 would wrap around.
    if (!joined.empty()) joined.resize(joined.size() - 2);
    return joined;
}

std::optional<std::string> CombinedSelectedTexts(common::DocumentRepository& documents,
                                                 const DocumentListState& list,
                                                 const std::string& categoryPath) {
    const std::vector<std::string> names = list.SelectedNames();
    if (names.size() < 2) return std::nullopt;
    bool held = false;
    std::vector<std::string> texts;
    documents.InOneOpening([&] {
        if (documents.Empty()) return;
        // Separates an empty database, which gives no result, from one where every selected record
        // is gone, which gives an empty string.
        held = true;
        for (const std::string& name : names) {
            if (std::optional<std::string> stored =
                    documents.Read(common::MakeDocumentKey(categoryPath, name))) {
                texts.push_back(common::DecodeDocumentRecord(*stored).text);
            }
        }
    });
    if (!held) return std::nullopt;
    return CombinedText(texts);
}
