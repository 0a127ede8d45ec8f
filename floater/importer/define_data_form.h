// The floater's document importer: a window beside the floater (not modal) in which the user
// names dropped or pasted text, picks its category in a copy of the floater's tree and saves
// it as a new document.
#pragma once

#include <QIcon>
#include <QString>
#include <string>

#include "desktop/ktop.h"
#include "platform/document_importer_form.h"

class QPlainTextEdit;
namespace floater {
class FloaterDocuments;
}

class TDefineDataForm : public platform::DocumentImporterForm {
    Q_OBJECT

  public:
    // floaterTree is the floater window's category tree: copied each time the dialog is shown,
    // its selected category chosen in the copy, and the category a save chose selected in it.
    // folderIcon is its items' picture; documents the writer that stores the new document;
    // lockWait the window's wait for the organizer's hold of the database, given up when the
    // dialog is closed during a save.
    TDefineDataForm(QTreeWidget& floaterTree, const QIcon& folderIcon,
                    floater::FloaterDocuments& documents, platform::LockWait& lockWait);
    ~TDefineDataForm() override;

    // The drop handlers' way in: the text replaces the memo's, the name is cleared, and the
    // dialog is shown (its tree copied from the floater's) or, when already shown, brought
    // to the front with its tree and category as they are.
    void Fill(const std::string& text);

    QPlainTextEdit& colormemo1() const { return Memo(); }

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    QTreeWidget& floaterTree_;
    QIcon folderIcon_;
    floater::FloaterDocuments& documents_;
    desktop::TKTop KeepOnTop{this};
    // The text as dropped: stored as it came (its paragraph ends made CR LF) while the user
    // has not edited it, so that no character of it is lost on its way through the memo.
    std::string dropped_;
    // The memo's text as Fill left it, to tell whether the user has edited it since.
    QString filled_;
};
