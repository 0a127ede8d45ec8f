/*
 * Turns a non-empty path of a write that landed beside the database into a message for the user,
 * handed over for showing later; otherwise stays silent.
 */
#include "floater/records/written_beside.h"

#include "common/document_repository.h"
#include "floater/records/floater_documents.h"
#include "platform/application.h"

namespace floater {

void ReportWrittenBeside(const FloaterDocuments& documents) {
    const std::string beside = documents.WrittenBeside();
    if (beside.empty()) return;
    platform::InformLater(common::WrittenBesideText(documents.DatabasePath(), beside) +
                          " The organizer does not show it there.");
}

}  // namespace floater
