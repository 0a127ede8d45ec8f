// The floater's document importer: a window beside the floater (not modal) in which the user
// names dropped or pasted text, picks its category in a copy of the floater's tree and saves
// it as a new document.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>

#include "desktop/ktop.h"

class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class TFloaterForm;

namespace Ui {
class TDefineDataForm;
}

class TDefineDataForm : public QDialog {
    Q_OBJECT

  public:
    // The dialog's result as its two buttons set it; none until one is pressed.
    enum Result { kNone = 0, kOK = 1, kCancel = 2 };

    explicit TDefineDataForm(TFloaterForm& floater);
    ~TDefineDataForm() override;

    // The drop handlers' way in: the text replaces the memo's, the name is cleared, and the
    // dialog is shown (its tree copied from the floater's) or, when already shown, brought
    // to the front with its tree and category as they are.
    void Fill(const std::string& text);

    QLineEdit& description() const;
    QPlainTextEdit& colormemo1() const;
    QTreeWidget& DMTreeView1() const;
    int Result() const { return result_; }

    // Save and Cancel.
    void BitBtn1Click();
    void BitBtn2Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    bool FormCloseQuery();
    void FormClose();

    TFloaterForm& floater_;
    std::unique_ptr<Ui::TDefineDataForm> ui;
    desktop::TKTop KeepOnTop{this};
    int result_ = kNone;
    bool watchingCloses_ = false;
    // The text as dropped: stored as it came (its paragraph ends made CR LF) while the user
    // has not edited it, so that no character of it is lost on its way through the memo.
    std::string dropped_;
    // The memo's text as Fill left it, to tell whether the user has edited it since.
    QString filled_;
};
