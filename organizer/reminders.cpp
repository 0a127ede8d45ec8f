// Reminders of the main window: the alarm list and the timer that checks it.
#include <QTimer>

#include "organizer/main_form.h"
#include "ui_main_form.h"

void TForm1::LoadReminderList() {
    // Will collect the alarm entries of every document that carries a reminder.
}

void TForm1::ReminderAlarm1Click() {
    ui->ReminderAlarm1->setChecked(!ui->ReminderAlarm1->isChecked());
    if (ui->ReminderAlarm1->isChecked()) {
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

void TForm1::Timer1Timer() {
    // Will raise the alarms whose time has come.
}
