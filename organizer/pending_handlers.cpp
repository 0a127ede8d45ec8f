// Handlers that the menus and buttons run while their own areas are being written.
#include "organizer/main_form.h"

void TForm1::SaveDocumentClick() {}
void TForm1::NewDocumentClick() {}
void TForm1::RenameDocumentClick() {}
void TForm1::DeleteDocumentClick() {}
