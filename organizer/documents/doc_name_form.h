// The small modal dialog in which the user types a name: of a new or renamed document, of a
// category, or a whois query. One instance serves every caller, which sets the kind of name,
// the caption and the text before showing it.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/name_rule.h"
#include "desktop/ktop.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class TDocNameForm;
}

class TDocNameForm : public QDialog {
    Q_OBJECT

  public:
    // Which characters a name may hold depends on where it goes: the one name rule of both
    // programs says which.
    using NameKind = common::NameKind;

    explicit TDocNameForm(QWidget* parent = nullptr);
    ~TDocNameForm() override;

    void FormCreate();
    // Readies the dialog to be shown: centred, above all other windows, the edit focused.
    void FormShow();

    // Selects the cleaning of what is typed, pasted or set for the next Ask; set it before
    // SetText. Every use is a document name unless its caller selects otherwise, since Ask
    // goes back to documents once answered.
    void SetNameKind(NameKind kind);
    NameKind Kind() const { return kind_; }

    // The typed text, already cleaned of the characters a name of the current kind may not
    // hold (a category name also loses its blanks at both ends).
    std::string Text() const;
    void SetText(const std::string& text);

    // Shows the dialog modally with a caption; the typed text when the user confirms with OK,
    // nothing on Cancel (the text stays for the next use; Esc empties it).
    std::optional<std::string> Ask(const QString& caption);
    // Whether the last Ask was confirmed with the text exactly as SetText showed it: the
    // user changed nothing, whatever the stored bytes the shown text was made from.
    bool ConfirmedAsShown() const { return confirmedAsShown_; }

    QLineEdit* Edit1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<Ui::TDocNameForm> ui_;
    std::unique_ptr<desktop::TKTop> KeepOnTop;
    NameKind kind_ = NameKind::kDocument;
    // What SetText put into the edit, to tell an unchanged confirmation from a changed one.
    QString shown_;
    bool confirmedAsShown_ = false;
};
