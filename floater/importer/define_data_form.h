// The floater's document importer: a window beside the floater (not modal) in which the user
// names dropped or pasted text, picks its category in a copy of the floater's tree and saves
// it as a new document.
#pragma once

#include <QString>
#include <string>

#include "desktop/ktop.h"
#include "platform/document_importer_form.h"

class QPlainTextEdit;
class TFloaterForm;

class TDefineDataForm : public platform::DocumentImporterForm {
    Q_OBJECT

  public:
    explicit TDefineDataForm(TFloaterForm& floater);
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
    TFloaterForm& floater_;
    desktop::TKTop KeepOnTop{this};
    // The text as dropped: stored as it came (its paragraph ends made CR LF) while the user
    // has not edited it, so that no character of it is lost on its way through the memo.
    std::string dropped_;
    // The memo's text as Fill left it, to tell whether the user has edited it since.
    QString filled_;
};
