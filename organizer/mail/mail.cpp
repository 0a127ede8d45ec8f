// Mailing documents: the main window's handlers forward to the mail area.
#include "organizer/mail/mail_controller.h"
#include "organizer/main_form.h"

void TForm1::MAPIEMailtoClick() {
    mail_->MAPIEMailtoClick();
}

void TForm1::EmailDocPopClick() {
    mail_->EmailDocPopClick();
}

bool TForm1::IsMapiAvailable() {
    return mail_->IsMapiAvailable();
}
