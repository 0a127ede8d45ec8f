// The e-mail dialog: sends the document in its body to an SMTP server without logging in.
// The recipients are typed or ticked in the list of e-mail addresses of the link database;
// the status bar follows the client's requests (open, mail, quit), each started when the one
// before it is done.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "netcomp/smtp_cli.h"

class OrganizerNetwork;
class QLabel;
class QListWidgetItem;
class QPlainTextEdit;
class SpellingController;
namespace Ui {
class TEmailDocForm;
}

class TEmailDocForm : public QDialog {
    Q_OBJECT

  public:
    // What the dialog is shown with, read from the window and the settings as it opens.
    struct Setup {
        std::string body;
        std::string subject;
        // [EMail] Server, Id and Port.
        std::string host, sender, port;
        // Entries of the address list: the address, "; " and the person's name.
        std::vector<std::string> addresses;
        bool showHints = true;
        // Checks the spelling of the body; none leaves the button without effect.
        SpellingController* spelling = nullptr;
    };

    TEmailDocForm(OrganizerNetwork& network, Setup setup, QWidget* parent = nullptr);
    ~TEmailDocForm() override;

    void FormShow();
    void OpenToListBtnClick();
    void EmailCheckBoxClickCheck(QListWidgetItem* item);
    void ToEditChange();
    void BuildRcptList();
    void SendBtnClick();
    void SmtpClientRequestDone(netcomp::TSmtpRequest rqType, int error);
    void SmtpClientGetData(int lineNum, std::string& line, bool& more);
    void SpellCheckBtnClick();

    netcomp::TSmtpCli& SmtpClient() { return SmtpClient_; }
    QString StatusText(int panel) const;

  private:
    void SetStatus(int panel, const std::string& text);

    std::unique_ptr<Ui::TEmailDocForm> ui_;
    OrganizerNetwork& network_;
    Setup setup_;
    netcomp::TSmtpCli SmtpClient_;
    std::vector<std::string> lines_;
    QLabel* statusPanels_[2] = {nullptr, nullptr};
    bool sending_ = false;
};
