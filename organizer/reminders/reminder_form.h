// The reminder dialog: a date from a month calendar and a time on a 12-hour clock, which
// become the moment a document's alarm falls due.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <memory>

class QCalendarWidget;
class QRadioButton;
class QSpinBox;

namespace Ui {
class TReminderForm;
}

class TReminderForm : public QDialog {
    Q_OBJECT

  public:
    explicit TReminderForm(QWidget* parent = nullptr);
    ~TReminderForm() override;

    // Presets today's date and the time of now; a reminder the document has already is not
    // shown.
    void FormShow(const QDateTime& now);
    // The chosen date at the chosen hour and minute, with no seconds.
    QDateTime Reminder() const;

  private:
    void KeepEveryWeekWhole();
    std::unique_ptr<Ui::TReminderForm> ui_;
    QCalendarWidget* Calendar = nullptr;
    QSpinBox* HourSpin = nullptr;
    QSpinBox* MinuteSpin = nullptr;
    QRadioButton* AMRadio = nullptr;
    QRadioButton* PMRadio = nullptr;
};
