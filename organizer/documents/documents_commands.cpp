/*
 * Builds the rows of the documents commands, each tying a menu text and shortcut to an enabling
 * rule and a call into the area.
 */
#include "organizer/documents/documents_commands.h"

#include "organizer/documents/documents_controller.h"

std::vector<CommandRow> DocumentsCommands(const std::unique_ptr<DocumentsController>& documents) {
    using R = EnableRule;
    // The closures outlive this function. As d is a reference, capturing it refers to the caller's
    // pointer, which must outlive the rows.
    const auto& d = documents;
    return {
        {"Save1", "SaveBtnClick", "&Save", "Ctrl+S", R::kOwn, [&d] { d->SaveBtnClick(); }},
        {"NewDocument1", "NewDocumentClick", "&New Document...", "Ctrl+D", R::kCategory,
         [&d] { d->NewDocumentClick(); }},
        {"SaveDocumentAs1", "SaveDocumentClick", "&Save Document As...", "", R::kOneRow,
         [&d] { d->SaveDocumentClick(); }},
        {"RenameDocument1", "RenameDocumentClick", "&Rename Document...", "", R::kOneRow,
         [&d] { d->RenameDocumentClick(); }},
        {"DeleteDocument1", "DeleteDocumentClick", "&Delete Document...", "", R::kOneRow,
         [&d] { d->DeleteDocumentClick(); }},
    };
}
