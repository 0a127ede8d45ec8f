// The alarm dialog of a reminder that fell due: open the document, ignore the alarm until
// the next start, or snooze it for some minutes.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QLineEdit;
class QSpinBox;

namespace Ui {
class TAlarmForm;
}

class TAlarmForm : public QDialog {
    Q_OBJECT

  public:
    // The dialog's results; closing it by its title bar or Esc ignores the alarm.
    enum Result { kIgnore = QDialog::Rejected, kOpen = QDialog::Accepted, kSnooze = 2 };

    explicit TAlarmForm(QWidget* parent = nullptr);
    ~TAlarmForm() override;

    // Shows the document's name; tag is the position of the alarm entry it is shown for.
    void FormShow(const std::string& documentName, int tag);
    int Tag() const { return tag_; }
    int SnoozeMinutes() const;

  private:
    std::unique_ptr<Ui::TAlarmForm> ui_;
    QLineEdit* DocumentName = nullptr;
    QSpinBox* SnoozeTime = nullptr;
    int tag_ = -1;
};
