// Documents made from outside the editor: imported files, merged documents and the clipboard.
#include "organizer/main_form.h"

void TForm1::ImportDocumentClick() {
    // Will import the chosen files as documents of the selected category.
}

void TForm1::MergeSelectedClick() {
    // Will merge the selected documents into one.
}

void TForm1::PasteNewDocumentPopClick() {
    // Will make a new document from the clipboard's text.
}

void TForm1::PerformLoadFromClipboard() {
    // Will open the document importer with the clipboard's text.
}
