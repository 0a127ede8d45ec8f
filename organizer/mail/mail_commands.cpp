/*
 * Lists the mail commands as rows whose actions call the mail controller.
 */
#include "organizer/mail/mail_commands.h"

#include "organizer/mail/mail_controller.h"

std::vector<CommandRow> MailCommands(const std::unique_ptr<MailController>& mail) {
    using R = EnableRule;
    // The actions refer to the caller's unique_ptr itself, which must outlive the rows and hold a
    // controller when an action runs.
    const auto& m = mail;
    return {
        {"MAPIEMailto1", "MAPIEMailtoClick", "MAPI &E-Mail to...", "", R::kOneRowAndMail,
         [&m] { m->MAPIEMailtoClick(); }},
        {"EmailDoc1", "EmailDocPopClick", "Internal E-Mail to...", "Ctrl+E", R::kAnyRow,
         [&m] { m->EmailDocPopClick(); }},
    };
}
