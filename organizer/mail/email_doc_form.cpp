/*
 * Fills the e-mail dialog from its Setup and runs one SMTP exchange at a time through callbacks.
 * SendBtnClick copies the fields into the client, checks them, splits the body into lines_ and
 * opens the connection. From there SmtpClientRequestDone starts each next request, and
 * SmtpClientGetData hands out lines_ one by one when the client asks. sending_ is set from just
 * before the opening until the quit is done or a request fails, and keeps a second click from
 * replacing lines_ and the client's fields meanwhile.
 */
#include "organizer/mail/email_doc_form.h"

#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include "common/text_decoding.h"
#include "netcomp/mail_fields.h"
#include "netcomp/smtp_status.h"
#include "organizer/mail/mail_recipients.h"
#include "organizer/network/organizer_network.h"
#include "organizer/text_commands/spelling_controller.h"
#include "platform/application.h"
#include "platform/string_table.h"
#include "ui_email_doc_form.h"

namespace {

// Blanks go from both ends only; the result is UTF-8.
std::string Trimmed(const QString& text) {
    return text.trimmed().toStdString();
}

}  // namespace

TEmailDocForm::TEmailDocForm(OrganizerNetwork& network, Setup setup, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TEmailDocForm>()),
      network_(network),
      setup_(std::move(setup)),
      SmtpClient_(network.Winsock(), network.Reactor(), network.Clock()) {
    ui_->setupUi(this);
    setObjectName("EmailDocForm");
    const int widths[2] = {200, 50};
    // Panel 0 holds the state of the request and takes the spare width (stretch 1); panel 1 keeps
    // to its own.
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = new QLabel(ui_->StatusBar);
        statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        statusPanels_[i]->setMinimumWidth(widths[i]);
        ui_->StatusBar->addWidget(statusPanels_[i], i == 0 ? 1 : 0);
    }
    SmtpClient_.Port = "smtp";
    SmtpClient_.OnGetData = [this](netcomp::TSmtpCli&, int lineNum, std::string& line, bool& more) {
        SmtpClientGetData(lineNum, line, more);
    };
    SmtpClient_.OnRequestDone = [this](netcomp::TSmtpCli&, netcomp::TSmtpRequest rq, int error) {
        platform::Guard([&] { SmtpClientRequestDone(rq, error); });
    };
    // Makes a slot that runs a member handler inside platform::Guard. The inner lambda copies this
    // and the handler, so it stays valid after the constructor has returned.
    auto guarded = [this](void (TEmailDocForm::*handler)()) {
        return [this, handler] { platform::Guard([&] { (this->*handler)(); }); };
    };
    connect(ui_->SendBtn, &QToolButton::clicked, this, guarded(&TEmailDocForm::SendBtnClick));
    connect(ui_->SpellCheckBtn, &QToolButton::clicked, this,
            guarded(&TEmailDocForm::SpellCheckBtnClick));
    connect(ui_->OpenToListBtn, &QToolButton::clicked, this,
            guarded(&TEmailDocForm::OpenToListBtnClick));
    connect(ui_->ToEdit, &QLineEdit::textChanged, this, guarded(&TEmailDocForm::ToEditChange));
    connect(ui_->EmailCheckBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        platform::Guard([&] { EmailCheckBoxClickCheck(item); });
    });
    // The client's requests advance from the dialog's event loop while it is open.
    network_.HoldLoop();
    FormShow();
}

TEmailDocForm::~TEmailDocForm() {
    // Gives back the hold taken in the constructor; the two calls must stay paired.
    network_.ReleaseLoop();
}

QString TEmailDocForm::StatusText(int panel) const {
    return statusPanels_[panel]->text();
}

// The panel must be 0 or 1, as the index is not checked; the text is read as UTF-8.
void TEmailDocForm::SetStatus(int panel, const std::string& text) {
    statusPanels_[panel]->setText(QString::fromStdString(text));
}

void TEmailDocForm::FormShow() {
    {
        // Setting flags and check states emits itemChanged, which would run
        // EmailCheckBoxClickCheck and rewrite the recipients for each entry. The block ends with
        // this scope, before the user can tick anything.
        const QSignalBlocker blocker(ui_->EmailCheckBox);
        ui_->EmailCheckBox->clear();
        for (const std::string& entry : setup_.addresses) {
            auto* item = new QListWidgetItem(common::TextFromBytes(entry), ui_->EmailCheckBox);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Stored texts and names may hold bytes that are not UTF-8: read by the one text rule.
    ui_->DocToEmail->setPlainText(common::TextFromBytes(setup_.body));
    ui_->SubjectLine->setText(common::TextFromBytes(setup_.subject));
    SmtpClient_.RcptName.clear();
    // SendBtnClick sets the host again, trimmed, but leaves the sender and the port as they are
    // set here.
    SmtpClient_.Host = setup_.host;
    SmtpClient_.FromName = setup_.sender;
    SmtpClient_.HdrFrom = setup_.sender;
    SmtpClient_.Port = setup_.port;

    ui_->SendtoLbl->setText(platform::LoadQStr(2304));
    ui_->ToEdit->setToolTip(platform::LoadQStr(2305));
    ui_->Subjectlbl->setText(platform::LoadQStr(2306));
    ui_->SubjectLine->setToolTip(platform::LoadQStr(2307));
    setWindowTitle(platform::LoadQStr(2300));
    if (!setup_.showHints) {
        ui_->ToEdit->setToolTip({});
        ui_->SubjectLine->setToolTip({});
    }
    ui_->ToEdit->setFocus();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Subtracting the dialog's own centre gives its top left corner. For an area of 1920 x
        // 1040 at the origin and a dialog of 600 x 400, (959, 519) - (299, 199) moves it to (660,
        // 320).
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TEmailDocForm::OpenToListBtnClick() {
    // isHidden tells whether the panel itself was hidden, even while the dialog is not on screen;
    // isVisible would be false then, and the toggle would go wrong.
    ui_->EmailPanel->setVisible(ui_->EmailPanel->isHidden());
}

void TEmailDocForm::EmailCheckBoxClickCheck(QListWidgetItem* item) {
    const std::string entry = item->text().toStdString();
    const std::string address = entry.substr(0, entry.find(';'));
    const std::string to = Trimmed(ui_->ToEdit->text());
    const std::string changed =
        item->checkState() == Qt::Checked ? WithAddress(to, address) : WithoutAddress(to, address);
    // This emits textChanged, so ToEditChange updates the Send button as it does for typing. It
    // works one way only: typing an address ticks no entry.
    ui_->ToEdit->setText(QString::fromStdString(changed));
}

void TEmailDocForm::ToEditChange() {
    // A quick test while typing; the recipients are worked out only at sending, in BuildRcptList.
    ui_->SendBtn->setEnabled(ui_->ToEdit->text().contains('@'));
}

void TEmailDocForm::BuildRcptList() {
    SmtpClient_.RcptName = RecipientsOf(ui_->ToEdit->text().toStdString());
}

void TEmailDocForm::SendBtnClick() {
    // One exchange at a time; the client takes no second request meanwhile.
    if (sending_) return;
    SetStatus(1, "0");
    // The client's fields are filled before the checks because the checks read them. After a
    // refusal they keep these values until the next click sets them anew.
    BuildRcptList();
    SmtpClient_.HdrSubject = ui_->SubjectLine->text().toStdString();
    SmtpClient_.HdrTo = ToHeaderOf(ui_->ToEdit->text().toStdString());
    // Trimmed first, so that a host of nothing but blanks is caught as empty below.
    SmtpClient_.Host = Trimmed(QString::fromStdString(setup_.host));
    platform::Messages& boxes = platform::Application::Instance()->messages();
    if (SmtpClient_.Host.empty()) {
        boxes.Show("You must specify an SMTP host in the Options screen.");
        return;
    }
    if (SmtpClient_.RcptName.empty()) {
        boxes.Show("No recipients specified.");
        return;
    }
    // A line break in a typed field would add header lines or commands: refused here, where
    // the user can still mend it.
    const std::string refused =
        netcomp::RefusedMailField({SmtpClient_.FromName, SmtpClient_.RcptName, SmtpClient_.HdrFrom,
                                   SmtpClient_.HdrTo, SmtpClient_.HdrSubject});
    if (!refused.empty()) {
        boxes.Show(refused);
        return;
    }
    // A copy of the body at this moment: typing during the exchange does not change the mail under
    // way.
    lines_ = BodyLines(ui_->DocToEmail->toPlainText().toStdString());
    SetStatus(0, netcomp::kSmtpStatusConnecting);
    // Set before Open: should Open report a failure before it returns, SmtpClientRequestDone
    // clears the flag, and setting it afterwards would block later sends.
    sending_ = true;
    SmtpClient_.Open();
}

// Moves the exchange on: a finished connect starts Mail, a finished mail starts Quit, and a
// finished quit frees the dialog for another send. An error at any of these steps frees it at once
// and leaves its text in panel 0.
void TEmailDocForm::SmtpClientRequestDone(netcomp::TSmtpRequest rqType, int error) {
    SetStatus(0, netcomp::SmtpStatusText(rqType, error));
    // After a failure the client has said QUIT and closed: nothing further is sent.
    if (error != 0) {
        sending_ = false;
        return;
    }
    switch (rqType) {
        case netcomp::smtpConnect:
            SmtpClient_.Mail();
            break;
        case netcomp::smtpMail:
            SmtpClient_.Quit();
            break;
        case netcomp::smtpQuit:
            sending_ = false;
            break;
    }
}

void TEmailDocForm::SmtpClientGetData(int lineNum, std::string& line, bool& more) {
    // lineNum counts from 1. With three lines, calls 1 to 3 return text and call 4 ends the body;
    // with no lines the first call ends it.
    if (lineNum > static_cast<int>(lines_.size())) {
        more = false;
        return;
    }
    line = lines_[static_cast<std::size_t>(lineNum - 1)];
    SetStatus(1, std::to_string(lineNum + static_cast<int>(line.size())));
}

void TEmailDocForm::SpellCheckBtnClick() {
    // The checker works on the editor itself, while a running send reads lines_, so a correction
    // reaches only a later send.
    if (setup_.spelling != nullptr) setup_.spelling->Check(*ui_->DocToEmail);
}
