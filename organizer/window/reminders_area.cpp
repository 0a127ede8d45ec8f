// The main window's side of the reminders: the reminders area is made here with what it uses.
#include <QAction>
#include <QTimer>

#include "organizer/reminders/alarm_form.h"
#include "organizer/reminders/reminder_form.h"
#include "organizer/reminders/reminders_controller.h"
#include "organizer/window/main_form.h"

void TForm1::CreateRemindersArea() {
    ReminderForm = new TReminderForm(this);
    AlarmForm = new TAlarmForm(this);
    reminders_ = std::make_unique<RemindersController>(
        documents_, *listState_, *documentsArea_, *categoriesArea_, mainSettings_, *context_.clock,
        context_.sounds, dateText_, *Timer1, *this, *ReminderForm, *AlarmForm);
}

void TForm1::ReminderAlarm1Click() {
    QAction& alarm = commands_->Action("ReminderAlarm1");
    alarm.setChecked(!alarm.isChecked());
    reminders_->AlarmSwitched(alarm.isChecked());
}
