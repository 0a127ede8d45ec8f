// The small modal dialog in which the user types a name: of a new or renamed document, of a
// category, or a whois query. One instance serves every caller, which sets the caption and
// the text before showing it.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "desktop/ktop.h"

class QLineEdit;
class QPushButton;

class TDocNameForm : public QDialog {
    Q_OBJECT

  public:
    explicit TDocNameForm(QWidget* parent = nullptr);
    ~TDocNameForm() override;

    void FormCreate();
    // Readies the dialog to be shown: centred, above all other windows, the edit focused.
    void FormShow();

    // The typed text, already cleaned of the characters a name may not hold.
    std::string Text() const;
    void SetText(const std::string& text);

    // Shows the dialog modally with a caption; the typed text when the user confirms with OK,
    // nothing on Cancel (the text stays for the next use; Esc empties it).
    std::optional<std::string> Ask(const QString& caption);

    QLineEdit* Edit1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<desktop::TKTop> KeepOnTop;
};

// Takes out of a name what would split a key or a path ("_", "\"), what the link records use
// as separator ("|"), and the tabs and line ends that would break a list row.
std::string CleanDocumentName(std::string name);
