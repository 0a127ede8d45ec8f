// Mailing documents through the desktop's mail program or straight to an SMTP server.
#include "organizer/main_form.h"

void TForm1::MAPIEMailtoClick() {
    // Will hand the selected document to the desktop's mail program.
}

void TForm1::EmailDocPopClick() {
    // Will show the e-mail dialog for the selected documents.
}

void TForm1::SendMapiClick() {
    CheckEnabled();
}

bool TForm1::IsMapiAvailable() {
    // Will test for the desktop's mail program; until mailing exists there is none to offer.
    return false;
}
