/*
 * Ties each importer command to its enabling rule and a controller method.
 */
#include "organizer/importer/importer_commands.h"

#include "organizer/importer/importer_controller.h"

std::vector<CommandRow> ImporterCommands(const std::unique_ptr<ImporterController>& importer) {
    using R = EnableRule;
    // The handlers hold a reference to the caller's unique_ptr and read it when run, so that
    // pointer must outlive the rows.
    const auto& i = importer;
    return {
        {"ImportDocument1", "ImportDocumentClick", "&Import Document...", "Ctrl+G", R::kCategory,
         [&i] { i->ImportDocumentClick(); }},
        {"MergeSelected1", "MergeSelectedClick", "&Merge Selected...", "", R::kSeveralRows,
         [&i] { i->MergeSelectedClick(); }},
        {"PasteNewDocumentPop", "PasteNewDocumentPopClick", "Paste New Document...", "", R::kAlways,
         [&i] { i->PasteNewDocumentPopClick(); }},
    };
}
