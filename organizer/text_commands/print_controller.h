// Printing the open document from the main window: each page a print job of its own on the
// system's default printer (or wherever the window's printer factory sends it), in the
// editor's fonts, with the document's name on top of every page.
#pragma once

#include <QString>

#include "text_engines/print/document_printer.h"

class DocumentListState;
class TextEditor;
namespace platform {
class Application;
}

class PrintController {
  public:
    // The jobs go to printers, or to the system's default printer when it is empty, drawn in
    // the program's private temporary folder. The header of each page is the name of the
    // list's current row; a missing printer is said in the application's plain message box.
    PrintController(platform::Application& app, const DocumentListState& list,
                    text_engines::PrinterFactory printers, TextEditor& editor);

    // Prints the whole text. Says so in a message box when there is no printer; a printer
    // error, or a job the printer system refuses, passes as text_engines::PrintError with its
    // reason. The caret and the selection are kept in every case.
    void PrintBtnClick();

  private:
    text_engines::PrintFonts Fonts() const;

    platform::Application& app_;
    const DocumentListState& list_;
    text_engines::PrinterFactory printers_;
    TextEditor& editor_;
};
