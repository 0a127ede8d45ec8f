#include "organizer/text_commands/print_controller.h"

#include <QPrinter>
#include <optional>

#include "common/scope_exit.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/text_commands/editor_text.h"
#include "platform/wait_cursor.h"
#include "text_engines/print/print_error.h"
#include "text_engines/print/printer_system.h"

PrintController::PrintController(Window window, MemoEdit& editor)
    : window_(std::move(window)), editor_(editor) {}

text_engines::PrintFonts PrintController::Fonts() const {
    text_engines::PrintFonts fonts;
    fonts.font = editor_.font();
    fonts.altFont = editor_.AltFont();
    fonts.textColor = editor_.TextColor();
    fonts.highlightText = editor_.HighlightTextColor();
    fonts.highlightBack = editor_.HighlightBackColor();
    return fonts;
}

void PrintController::PrintBtnClick() {
    text_engines::PrinterFactory printers = window_.printers;
    text_engines::JobFinisher finished;
    std::optional<text_engines::DefaultPrinterJobs> system;
    if (!printers) {
        system.emplace(window_.jobFolder ? window_.jobFolder() : std::string("/tmp/"));
        if (!system->Available()) {
            window_.show(QString::fromLatin1(text_engines::NoPrinterMessage()));
            return;
        }
        printers = system->Factory();
        finished = system->Finisher();
    }
    platform::WaitCursor busy;
    // Nothing prints as selected; the caret and the selection come back however printing ends.
    const text_engines::Selection kept = editor_text::StoredSelection(editor_);
    common::ScopeExit restore([&] {
        editor_text::SetStoredSelection(editor_, kept);
        editor_.ensureCursorVisible();
    });
    editor_text::SetStoredSelection(editor_, {kept.caret, kept.caret});
    text_engines::PrintDocument(editor_text::StoredText(*editor_.document()),
                                window_.documentName(), Fonts(), printers, finished);
}
