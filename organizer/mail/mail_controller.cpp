#include "organizer/mail/mail_controller.h"

#include <chrono>

#include "common/ini_file.h"
#include "common/link_repository.h"
#include "netcomp/mail_body.h"
#include "organizer/category_tree_state.h"
#include "organizer/documents/combined_text.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/text_editor.h"
#include "organizer/mail/desktop_mail.h"
#include "organizer/mail/email_doc_form.h"
#include "organizer/main_settings.h"
#include "platform/application.h"
#include "platform/wait_cursor.h"

using namespace std::chrono_literals;

MailController::MailController(Window window, OrganizerNetwork& network,
                               const common::IniFile& settings, common::LinkRepository& links)
    : window_(std::move(window)), network_(network), settings_(settings), links_(links) {}

bool MailController::IsMapiAvailable() const {
    return DesktopMailAvailable();
}

void MailController::MAPIEMailtoClick() {
    // The preset recipient; the user can change it in the compose window.
    MainSettings options;
    ReadOptionSettings(settings_, options);
    const std::string& to = options.MapiTo;
    const std::string subject =
        window_.list->CurrentName() + " Sent from " + "Corrim Vesk Organizer" + ". ";
    // Style codes mean nothing to a mail program.
    std::string body = netcomp::RemoveStyleCodes(window_.editor->Text());
    if (!body.empty()) body += "\r\n";
    const std::optional<std::string> uri = DesktopMailUri(to, subject, body);
    if (uri && uri->size() >= kLongestProgramArgument) {
        // The start would fail for the length alone: nothing is started, and the user learns
        // why and what sends it.
        platform::Application::Instance()->messages().Error(TooLongForDesktopMail(uri->size()));
        return;
    }
    if (!uri || !HandToDesktopMail(*uri, 20s)) {
        platform::Application::Instance()->messages().Error("Mapi Error sending mail.");
    }
}

std::vector<std::string> MailController::FillList() {
    platform::WaitCursor cursor;
    std::vector<std::string> entries;
    for (const common::StoredLink& link : links_.ReadAll()) {
        if (common::IsEmailLinkKey(link.key)) {
            entries.push_back(link.key + "; " + link.record.name);
        }
    }
    return entries;
}

std::string MailController::SelectedTexts() const {
    const std::optional<std::string> joined = CombinedSelectedTexts(
        *window_.documents, *window_.list,
        window_.list->ListedCategory().value_or(window_.categories->SelectedPath()));
    // Through an editor of its own, as the merge puts them: bytes that are not UTF-8 are
    // sent as the letters the editor shows for them.
    MemoEdit editor;
    if (joined) editor.SetText(*joined);
    return editor.Text();
}

void MailController::EmailDocPopClick() {
    TEmailDocForm::Setup setup;
    setup.addresses = FillList();
    setup.body = window_.list->SelectedCount() > 1 ? SelectedTexts() : window_.editor->Text();
    setup.subject = window_.list->CurrentName();
    // As the file holds them now: the options dialog may have changed them.
    MainSettings options;
    ReadOptionSettings(settings_, options);
    setup.host = options.EMailServer;
    setup.sender = options.EMailId;
    setup.port = options.EMailPort;
    setup.showHints = window_.settings->ShowHints;
    setup.spelling = window_.spelling;
    // A fresh dialog every time, freed when it closes.
    TEmailDocForm dialog(network_, std::move(setup), window_.parent);
    dialog.exec();
}
