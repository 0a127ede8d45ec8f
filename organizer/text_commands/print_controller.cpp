/*
 * Prints the stored text of the document through a printer factory, either the one given at
 * construction or one made for the system's default printer. PrintBtnClick settles the factory
 * first and returns with a message if there is no printer, before the selection is touched. It
 * then collapses the selection, prints, and lets a scope guard put the selection back.
 */
#include "organizer/text_commands/print_controller.h"

#include <QPrinter>
#include <optional>

#include "common/scope_exit.h"
#include "common/text_decoding.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/editor/text_editor.h"
#include "organizer/text_commands/editor_text.h"
#include "platform/app_paths.h"
#include "platform/application.h"
#include "platform/wait_cursor.h"
#include "text_engines/print/print_error.h"
#include "text_engines/print/printer_system.h"

PrintController::PrintController(platform::Application& app, const DocumentListState& list,
                                 text_engines::PrinterFactory printers, TextEditor& editor)
    : app_(app), list_(list), printers_(std::move(printers)), editor_(editor) {}

text_engines::PrintFonts PrintController::Fonts() const {
    const EditorLook look = editor_.Look();
    text_engines::PrintFonts fonts;
    fonts.font = look.font;
    fonts.altFont = look.altFont;
    fonts.textColor = look.fontColor;
    fonts.highlightText = look.highlightText;
    fonts.highlightBack = look.highlightBack;
    return fonts;
}

void PrintController::PrintBtnClick() {
    // A local copy, so a factory made for the default printer is not kept: the next print looks
    // for the default printer again.
    text_engines::PrinterFactory printers = printers_;
    text_engines::JobFinisher finished;
    // Declared out here because the factory and finisher taken from it are used further down, in
    // PrintDocument.
    std::optional<text_engines::DefaultPrinterJobs> system;
    if (!printers) {
        system.emplace(platform::TempFolder() + "/");
        if (!system->Available()) {
            app_.messages().Show(text_engines::NoPrinterMessage());
            return;
        }
        printers = system->Factory();
        finished = system->Finisher();
    }
    platform::WaitCursor busy;
    // Nothing prints as selected; the caret and the selection come back however printing ends.
    const int anchor = editor_.AnchorPosition();
    const int caret = editor_.CaretPosition();
    // A scope guard rather than a call at the end, so that it also runs when PrintDocument throws.
    common::ScopeExit restore([&] {
        editor_.Select(anchor, caret);
        editor_.EnsureCaretVisible();
    });
    editor_.Select(caret, caret);
    text_engines::PrintDocument(editor_text::StoredText(editor_.Document()),
                                common::TextFromBytes(list_.CurrentName()), Fonts(), printers,
                                finished);
}
