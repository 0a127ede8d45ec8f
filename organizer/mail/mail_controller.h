// Mailing documents from the main window: through the desktop's mail program, whose compose
// window opens filled in, or through the e-mail dialog straight to an SMTP server.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CategoryTreeState;
class DocumentListState;
class OrganizerNetwork;
class SpellingController;
class TextEditor;
struct MainSettings;
class QWidget;
namespace common {
class DocumentRepository;
class IniFile;
class LinkRepository;
}  // namespace common

class MailController {
  public:
    // What the area works on.
    struct Window {
        QWidget* parent = nullptr;
        // The list's selection and current row.
        const DocumentListState* list = nullptr;
        // The editor, whose text is mailed as it is now, unsaved changes included.
        const TextEditor* editor = nullptr;
        // The database and the selected category, from which the stored texts of several
        // selected documents are read.
        common::DocumentRepository* documents = nullptr;
        const CategoryTreeState* categories = nullptr;
        // Whether hints show.
        const MainSettings* settings = nullptr;
        // Checks the spelling of the e-mail's body.
        SpellingController* spelling = nullptr;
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
    // The stored texts of the selected documents, joined as merging joins them, as the
    // editor would hold them; empty when there are none.
    std::string SelectedTexts() const;

    Window window_;
    OrganizerNetwork& network_;
    const common::IniFile& settings_;
    common::LinkRepository& links_;
};
