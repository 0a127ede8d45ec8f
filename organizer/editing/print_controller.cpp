/*
 * Prints the current document from the editor's stored text, in the editor's own fonts and
 * colours. PrintBtnClick uses the printer factory given at construction or, when that is empty,
 * one for the default printer, then collapses the selection for the run and hands everything to
 * PrintDocument.
 */
#include "organizer/editing/print_controller.h"

#include <QPrinter>
#include <optional>

#include "common/scope_exit.h"
#include "common/text_decoding.h"
#include "editing/print/print_error.h"
#include "editing/print/printer_system.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/editing/editor_text.h"
#include "organizer/editor/memo_edit.h"
#include "platform/app_paths.h"
#include "platform/application.h"
#include "platform/wait_cursor.h"

PrintController::PrintController(platform::Application& app, const DocumentListState& list,
                                 editing::PrinterFactory printers, MemoEdit& editor)
    : app_(app), list_(list), printers_(std::move(printers)), editor_(editor) {}

editing::PrintFonts PrintController::Fonts() const {
    editing::PrintFonts fonts;
    fonts.font = editor_.font();
    fonts.altFont = editor_.AltFont();
    fonts.textColor = editor_.TextColor();
    fonts.highlightText = editor_.HighlightTextColor();
    fonts.highlightBack = editor_.HighlightBackColor();
    return fonts;
}

void PrintController::PrintBtnClick() {
    editing::PrinterFactory printers = printers_;
    editing::JobFinisher finished;
    // Declared outside the branch so that it outlives the factory and finisher taken from it,
    // which are used until PrintDocument returns.
    std::optional<editing::DefaultPrinterJobs> system;
    if (!printers) {
        system.emplace(platform::TempFolder() + "/");
        // Leaving here comes before the wait cursor and the selection change, so there is nothing
        // to restore.
        if (!system->Available()) {
            app_.messages().Show(editing::NoPrinterMessage());
            return;
        }
        printers = system->Factory();
        finished = system->Finisher();
    }
    platform::WaitCursor busy;
    // Nothing prints as selected; the caret and the selection come back however printing ends.
    const editing::Selection kept = editor_text::StoredSelection(editor_);
    common::ScopeExit restore([&] {
        editor_text::SetStoredSelection(editor_, kept);
        editor_.ensureCursorVisible();
    });
    // Both ends go to the caret: a selection from 5 to 9 with its caret at 9 becomes an empty one
    // at 9.
    editor_text::SetStoredSelection(editor_, {kept.caret, kept.caret});
    editing::PrintDocument(editor_text::StoredText(*editor_.document()),
                           common::TextFromBytes(list_.CurrentName()), Fonts(), printers, finished);
}
