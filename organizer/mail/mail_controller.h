// Mailing documents from the main window: through the desktop's mail program, whose compose
// window opens filled in, or through the e-mail dialog straight to an SMTP server.
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class OrganizerNetwork;
class QWidget;
namespace common {
class IniFile;
class LinkRepository;
}  // namespace common

class MailController {
  public:
    // What the area needs of the window around it.
    struct Window {
        QWidget* parent = nullptr;
        std::function<int()> selectedRows;
        // The name cell of the list's current row.
        std::function<std::string()> currentName;
        // The editor's text as it is now, unsaved changes included.
        std::function<std::string()> editorText;
        // The stored texts of the selected documents, joined.
        std::function<std::string()> selectedTexts;
        std::function<bool()> showHints;
        // Checks the spelling of the e-mail's body; none where no checker exists.
        std::function<void(QPlainTextEdit& body)> spellCheck;
    };

    // links is the link database, whose addresses the e-mail dialog offers.
    MailController(Window window, OrganizerNetwork& network, const common::IniFile& settings,
                   common::LinkRepository& links);

    // Hands the open document to the desktop's mail program.
    void MAPIEMailtoClick();
    // Shows the e-mail dialog for the selected documents.
    void EmailDocPopClick();
    bool IsMapiAvailable() const;

    // The address entries of the link database ("address; name"), in key order.
    std::vector<std::string> FillList();

  private:
    Window window_;
    OrganizerNetwork& network_;
    const common::IniFile& settings_;
    common::LinkRepository& links_;
};
