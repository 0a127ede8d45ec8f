// The organizer's document importer: the user names a text (dropped on the category tree, or
// several documents joined) and picks its category in a copy of the main window's categories. It
// is shown beside the main window for drops and modally for merging; closing it by Cancel or
// the title bar stores nothing.
#pragma once

#include <QIcon>
#include <functional>
#include <string>

#include "platform/document_importer_form.h"

class CategoryTreeState;
class TextEditor;

class TDefineDataForm : public platform::DocumentImporterForm {
    Q_OBJECT

  public:
    // categories: the main window's categories, which the dialog copies each time it is shown
    // (the selected one chosen) and checks the chosen category against; lockWait the main
    // window's wait for the floater's hold of the database, given up when the dialog is
    // closed during a save.
    TDefineDataForm(const CategoryTreeState& categories, platform::LockWait* lockWait,
                    QWidget* parent);
    ~TDefineDataForm() override;

    // The dialog's own editor, which holds the new document's text.
    TextEditor& colormemo1() const;

    // Shows the dialog beside the main window, which stays usable, with text in its memo; when
    // it is already shown only its text is replaced and it comes to the front.
    void ShowBeside(const std::string& text);
    // Shows the dialog modally with the memo as it is; true when OK closed it, the document
    // stored.
    bool ShowModal();
    // The "_"-joined path of the category chosen; empty when none is.
    std::string ChosenCategoryPath() const;

    // Stores the new document once OK has passed both checks, before the dialog closes; an
    // exception keeps the dialog open with its text.
    std::function<void()> OnSave;

  protected:
    void FormShow() override;
    // A category removed from the main window since the tree was copied counts as none: the
    // importer never makes a category.
    bool CategoryChosen() const override;
    void FormClose() override;

  private:
    const CategoryTreeState& categories_;
    QIcon folderIcon_;
};
