#include "organizer/reminders/reminder_form.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/string_table.h"
#include "ui_reminder_form.h"

TReminderForm::TReminderForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TReminderForm>()) {
    ui_->setupUi(this);
    setWindowTitle(platform::LoadQStr(50));
    Calendar = ui_->Calendar;
    HourSpin = ui_->HourSpin;
    MinuteSpin = ui_->MinuteSpin;
    AMRadio = ui_->AMRadio;
    PMRadio = ui_->PMRadio;
    // Added here, as the captions come from the string table.
    QDialogButtonBox* buttons = ui_->Buttons;
    QPushButton* ok = buttons->addButton(platform::LoadQStr(1), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    buttons->addButton(platform::LoadQStr(2), QDialogButtonBox::RejectRole)
        ->setObjectName("CancelBtn");
}

TReminderForm::~TReminderForm() = default;

void TReminderForm::FormShow(const QDateTime& now) {
    Calendar->setSelectedDate(now.date());
    MinuteSpin->setValue(now.time().minute());
    const int hour = now.time().hour();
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
    if (AMRadio->isChecked() && hour == 12) {
        hour = 0;
    } else if (PMRadio->isChecked() && hour != 12) {
        hour += 12;
    }
    return QDateTime(Calendar->selectedDate(), QTime(hour, MinuteSpin->value(), 0));
}
