// The main window's side of whois, dialling and mail: the network set-up they share, the
// areas given what they need of the window.
#include <QAction>
#include <QApplication>

#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/mail/mail_controller.h"
#include "organizer/network/organizer_network.h"
#include "organizer/text_commands/editing_area.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "store/qdb.h"
#include "ui_main_form.h"

void TForm1::CreateNetworkAreas() {
    network_ = std::make_unique<OrganizerNetwork>();

    WhoisController::Window whois;
    whois.categories = categoryState_;
    whois.documentsArea = documentsArea_.get();
    whois.names = &DocNameForm();
    whois_ = std::make_unique<WhoisController>(std::move(whois), *network_, settingsFile_,
                                               &open_.Busy());
    WhoisController* area = whois_.get();
    connect(area, &WhoisController::queryStarting, this, [this] {
        // The document it showed is stored already; nothing may save the emptied editor
        // over it.
        open_.Close();
        ui->MemoPad->Clear();
    });
    connect(area, &WhoisController::locked, this, [this](bool locked) {
        ui->TreeView1->setEnabled(!locked);
        ui->MemoPadToolBar->setEnabled(!locked);
    });
    connect(area, &WhoisController::queryEnded, this, [this] { CheckEnabled(); });
    connect(area, &WhoisController::statusChanged, this,
            [this](const std::string& text) { SetStatus(text); });

    MailController::Window mail;
    mail.parent = this;
    mail.list = listState_;
    mail.editor = ui->MemoPad;
    mail.documents = &documents_;
    mail.categories = categoryState_;
    mail.settings = &mainSettings_;
    mail.spelling = editing_->spelling.get();
    mail_ = std::make_unique<MailController>(std::move(mail), *network_, settingsFile_,
                                             linkRepository_);
}
