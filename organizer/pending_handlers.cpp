// Handlers that the menus and buttons run while their own areas are being written.
#include "organizer/main_form.h"

void TForm1::SaveDocumentClick() {}
void TForm1::NewDocumentClick() {}
void TForm1::RenameDocumentClick() {}
void TForm1::DeleteDocumentClick() {}
void TForm1::NewBaseCategoryClick() {}
void TForm1::NewSubCategoryClick() {}
void TForm1::DeleteCategoryClick() {}
void TForm1::RenameCategoryClick() {}
void TForm1::RebuildCategories1Click() {}
void TForm1::CategoryPopupPopup() {}
void TForm1::NewCategoryDropBtnClick() {}
void TForm1::SetReminderClick() {}
void TForm1::ClearReminderClick() {}
void TForm1::s1Click() {}
