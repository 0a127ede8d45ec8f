// The reminder dialog: a date from a month calendar and a time on a 12-hour clock, which
// become the moment a document's alarm falls due.
#pragma once

#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QRadioButton;
class QSpinBox;

class TReminderForm : public QDialog {
    Q_OBJECT

  public:
    explicit TReminderForm(QWidget* parent = nullptr);

    // Presets today's date and the time of now; a reminder the document has already is not
    // shown.
    void FormShow(const QDateTime& now);
    // The chosen date at the chosen hour and minute, with no seconds.
    QDateTime Reminder() const;

  private:
    QCalendarWidget* Calendar = nullptr;
    QSpinBox* HourSpin = nullptr;
    QSpinBox* MinuteSpin = nullptr;
    QRadioButton* AMRadio = nullptr;
    QRadioButton* PMRadio = nullptr;
};
