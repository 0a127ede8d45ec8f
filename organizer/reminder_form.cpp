/*
 * Builds a modal dialog in code and converts between the 24-hour time of a QDateTime and separate
 * hour, minute and AM/PM widgets. FormShow fills the widgets, the user edits them, and Reminder
 * reads them back. The widgets hold the only state, so without a new FormShow the previous choice
 * is still there.
 */
#include "organizer/reminder_form.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/string_table.h"

TReminderForm::TReminderForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ReminderForm");
    setWindowTitle(platform::LoadQStr(50));
    setModal(true);
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName("Calendar");
    HourSpin = new QSpinBox(this);
    HourSpin->setObjectName("HourSpin");
    HourSpin->setRange(1, 12);
    MinuteSpin = new QSpinBox(this);
    MinuteSpin->setObjectName("MinuteSpin");
    MinuteSpin->setRange(0, 59);
    MinuteSpin->setWrapping(true);
    AMRadio = new QRadioButton("AM", this);
    AMRadio->setObjectName("AMRadio");
    PMRadio = new QRadioButton("PM", this);
    PMRadio->setObjectName("PMRadio");
    // Radio buttons with the same parent exclude each other, so from here on exactly one is
    // checked, which Reminder relies on.
    AMRadio->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(platform::LoadQStr(1), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    buttons->addButton(platform::LoadQStr(2), QDialogButtonBox::RejectRole)
        ->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Calendar, 0, 0, 1, 4);
    layout->addWidget(HourSpin, 1, 0);
    layout->addWidget(MinuteSpin, 1, 1);
    layout->addWidget(AMRadio, 1, 2);
    layout->addWidget(PMRadio, 1, 3);
    layout->addWidget(buttons, 2, 0, 1, 4);
}

void TReminderForm::FormShow(const QDateTime& now) {
    Calendar->setSelectedDate(now.date());
    MinuteSpin->setValue(now.time().minute());
    const int hour = now.time().hour();
    // Hours 0 and 12 both show as 12: 0:30 becomes 12:30 AM, 12:30 becomes 12:30 PM, 15:00 becomes
    // 3:00 PM.
    if (hour < 12) {
        HourSpin->setValue(hour == 0 ? 12 : hour);
        AMRadio->setChecked(true);
    } else {
        HourSpin->setValue(hour == 12 ? 12 : hour - 12);
        PMRadio->setChecked(true);
    }
}

QDateTime TReminderForm::Reminder() const {
    int hour = HourSpin->value();
    // Reverses the split in FormShow: 12 AM gives 0, 12 PM stays 12, 3 PM gives 15, so the hour
    // stays within 0 to 23.
    if (AMRadio->isChecked() && hour == 12) {
        hour = 0;
    } else if (PMRadio->isChecked() && hour != 12) {
        hour += 12;
    }
    return QDateTime(Calendar->selectedDate(), QTime(hour, MinuteSpin->value(), 0));
}
