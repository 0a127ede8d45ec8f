// Printing the open document from the main window: each page a print job of its own on the
// system's default printer (or wherever the window's printer factory sends it), in the
// editor's fonts, with the document's name on top of every page.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "text_engines/print/document_printer.h"

class MemoEdit;

class PrintController {
  public:
    // What the area needs of the window around it.
    struct Window {
        // The name cell of the current document row; empty when there is none.
        std::function<QString()> documentName;
        // A plain message box.
        std::function<void(const QString& text)> show;
        // Where the jobs go; empty for the system's default printer.
        text_engines::PrinterFactory printers;
        // The folder in which the default printer's jobs are drawn before they are handed to
        // the printer system.
        std::function<std::string()> jobFolder;
    };

    PrintController(Window window, MemoEdit& editor);

    // Prints the whole text. Says so in a message box when there is no printer; a printer
    // error, or a job the printer system refuses, passes as text_engines::PrintError with its
    // reason. The caret and the selection are kept in every case.
    void PrintBtnClick();

  private:
    text_engines::PrintFonts Fonts() const;

    Window window_;
    MemoEdit& editor_;
};
