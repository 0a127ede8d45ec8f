// The document importer of both programs, "Document Importer": the user names a text, picks
// its category in a copy of the program's category tree and saves it as a new document. What
// both programs do alike lives here: the form, the name field's rule, the two checks with
// their messages, and the save, which runs before the dialog closes: a save that fails shows
// its error and leaves the dialog open with its name, text and category, to be saved again.
// Each program derives its importer for what differs: the text field, how its tree is copied,
// what a save stores, and how a text comes in.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace Ui {
class TDefineDataForm;
}

namespace platform {

class LockWait;

class DocumentImporterForm : public QDialog {
    Q_OBJECT

  public:
    // The dialog's result as its two buttons set it; none until one is pressed, and again
    // each time the dialog is shown and when a save is refused or fails.
    enum Result { kNone = 0, kOK = 1, kCancel = 2 };

    // What the program's importer gives the dialog.
    struct Setup {
        // The document's text field; the dialog takes it over.
        QPlainTextEdit* memo = nullptr;
        // The caption of the button that saves.
        QString saveCaption;
        // The text comes first in the tab order and has the focus when the dialog is shown;
        // otherwise the name does.
        bool textFirst = false;
        // The program's wait for the other program's hold of the database, which a close of
        // the dialog during a save gives up; null when the program has none.
        LockWait* lockWait = nullptr;
    };

    ~DocumentImporterForm() override;

    QLineEdit& description() const;
    QTreeWidget& DMTreeView1() const;
    int Result() const { return result_; }

    // Save: both checks, then the save; the dialog closes once the document is stored.
    void BitBtn1Click();
    // Cancel: closes the dialog and stores nothing.
    void BitBtn2Click();

  protected:
    DocumentImporterForm(Setup setup, QWidget* parent);

    QPlainTextEdit& Memo() const { return *memo_; }

    // Runs each time the dialog goes from hidden to visible: the tree becomes a copy of the
    // program's and its selected category is chosen there.
    virtual void FormShow() = 0;
    // Whether the category chosen in the tree can take the document; by default, whether one
    // is chosen.
    virtual bool CategoryChosen() const;
    // Stores the document once both checks have passed. An exception ends the save: the
    // dialog shows it and stays open.
    virtual void FormClose() = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Both checks, each with its message; true when both pass.
    bool FormCloseQuery();

    std::unique_ptr<Ui::TDefineDataForm> ui;
    QPlainTextEdit* memo_;
    bool textFirst_;
    LockWait* lockWait_;
    int result_ = kNone;
    bool saving_ = false;
};

}  // namespace platform
