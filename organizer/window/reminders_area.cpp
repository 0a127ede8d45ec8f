// The main window's side of the reminders: the reminders area is made here, and reaches the
// window only through what is given to it here.
#include <QAction>
#include <QTimer>

#include "common/document_key.h"
#include "desktop/window_front.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/reminders/alarm_form.h"
#include "organizer/reminders/reminder_form.h"
#include "organizer/reminders/reminders_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

void TForm1::CreateRemindersArea() {
    ReminderForm = new TReminderForm(this);
    AlarmForm = new TAlarmForm(this);
    RemindersController::Window window;
    window.oneRowSelected = [this] { return documentsArea_->SelectedRowCount() == 1; };
    window.selectedKey = [this] {
        return common::MakeDocumentKey(documentsArea_->ListedPath(), listState_->CurrentName());
    };
    window.reminder = [this]() -> std::optional<common::DateTime> {
        const DocumentRow* row = listState_->CurrentValues();
        return row != nullptr ? row->reminder : std::nullopt;
    };
    window.setReminder = [this](std::optional<common::DateTime> reminder) {
        const int current = listState_->CurrentRow();
        if (const DocumentRow* row = listState_->Model().Row(current)) {
            DocumentRow changed = *row;
            changed.reminder = reminder;
            listState_->Model().SetRow(current, std::move(changed));
        }
    };
    window.saveOpenDocument = [this] {
        documentsArea_->StoreRowHeaderLine(listState_->CurrentRow(), common::kHeaderReminder);
    };
    // The same bring-to-front as a later start's: restored with its maximised state, and
    // asked of the desktop as the user's own request.
    window.bringToFront = [this] { desktop::BringToFront(this); };
    window.openDocument = [this](const std::string& key) {
        documentsArea_->CheckToSaveUpdatedDocument();
        // Only a category that still exists is listed: a deleted one is not made again.
        QTreeWidgetItem* category = LookupCategory(*ui->TreeView1, common::CategoryPathOfKey(key));
        if (category == nullptr) return false;
        SelectCategoryItem(*ui->TreeView1, category);
        documentsArea_->TreeView1aClick();
        if (!documentsArea_->SelectListRowNamed(common::DocumentNameOfKey(key))) return false;
        documentsArea_->PZListViewClick();
        return true;
    };
    window.occupied = [this] { return open_.Occupied(); };
    window.useSounds = [this] { return mainSettings_.UseSounds; };
    window.alarmOn = [this] { return commands_->Action("ReminderAlarm1").isChecked(); };
    window.showMessage = [](const std::string& text) {
        platform::Application::Instance()->messages().Show(text);
    };
    reminders_ = std::make_unique<RemindersController>(std::move(window), documents_,
                                                       *context_.clock, context_.sounds, dateText_,
                                                       *Timer1, *ReminderForm, *AlarmForm);
}

void TForm1::ReminderAlarm1Click() {
    QAction& alarm = commands_->Action("ReminderAlarm1");
    alarm.setChecked(!alarm.isChecked());
    reminders_->AlarmSwitched(alarm.isChecked());
}
