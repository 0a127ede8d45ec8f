// Reminders of the main window: setting and clearing a document's reminder, the alarm list
// that mirrors the reminders of all documents, and the timer that raises their alarms.
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "common/date_time.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/document_list.h"
#include "organizer/main_form.h"
#include "organizer/reminders/alarm_form.h"
#include "organizer/reminders/reminder_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

namespace {

constexpr const char* kDocumentGone = "Document no longer exists, reminder cleared.";

// The error of a reminder cell that does not read as a date and time.
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

bool Blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// An alarm entry is "key|time". Document names made outside the name dialogs may hold "|",
// so the time is what follows the last one.
struct AlarmEntry {
    std::string key;
    std::optional<common::DateTime> due;
};

AlarmEntry ReadEntry(const std::string& entry) {
    const std::size_t bar = entry.rfind('|');
    if (bar == std::string::npos) return {entry, std::nullopt};
    return {entry.substr(0, bar), common::ValueTextToDateTime(entry.substr(bar + 1))};
}

std::string MakeEntry(const std::string& key, common::DateTime due) {
    return key + "|" + common::DateTimeToValueText(due);
}

}  // namespace

// ---- The alarm list

void TForm1::LoadReminderList() {
    ReminderList.clear();
    for (const common::ReminderEntry& entry : documents_.Reminders()) {
        ReminderList.push_back(entry.key + "|" + entry.reminder);
    }
}

int TForm1::FindIndexOf(const std::string& key) const {
    for (std::size_t i = 0; i < ReminderList.size(); ++i) {
        const std::string& entry = ReminderList[i];
        // Keys name one document apart from letter case, as the database compares them.
        if (entry.size() > key.size() && entry[key.size()] == '|' &&
            common::SameDocumentKey(std::string_view(entry).substr(0, key.size()), key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TForm1::ModifyReminderList() {
    QTreeWidget& list = *ui->PZListView;
    const int row = CurrentListRow(list);
    const std::string key = common::MakeDocumentKey(GetCategoryPath(SelectedCategory()),
                                                    GetListColumn(list, row, kNameColumn));
    const std::string cell = GetListColumn(list, row, kReminderColumn);
    const int position = FindIndexOf(key);
    if (Blank(cell)) {
        if (position >= 0) ReminderList.erase(ReminderList.begin() + position);
        return;
    }
    std::optional<common::DateTime> due = dateText_.Parse(cell);
    if (!due) throw EConvertError("'" + cell + "' is not a valid date and time");
    if (position >= 0) {
        ReminderList[static_cast<std::size_t>(position)] = MakeEntry(key, *due);
    } else {
        ReminderList.push_back(MakeEntry(key, *due));
    }
}

// ---- Setting and clearing

void TForm1::SetReminderClick() {
    CheckEnabled();
    if (SelectedRowCount() != 1) return;
    ReminderForm->FormShow(context_.clock->Now());
    if (ReminderForm->exec() != QDialog::Accepted) return;
    const common::DateTime due = common::FromQDateTime(ReminderForm->Reminder());
    SetListColumn(*ui->PZListView, CurrentListRow(*ui->PZListView), kReminderColumn,
                  dateText_.Format(due));
    MoveDocumentToDB();
    ModifyReminderList();
}

void TForm1::ClearReminderClick() {
    if (SelectedRowCount() != 1) return;
    SetListColumn(*ui->PZListView, CurrentListRow(*ui->PZListView), kReminderColumn, "");
    MoveDocumentToDB();
    ModifyReminderList();
}

void TForm1::ReminderAlarm1Click() {
    ui->ReminderAlarm1->setChecked(!ui->ReminderAlarm1->isChecked());
    if (ui->ReminderAlarm1->isChecked()) {
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

// ---- The alarms

void TForm1::Timer1Timer() {
    // A tick that arrives inside a database operation (its progress lets timers run) is
    // skipped: the next one, a minute later, looks at the alarms again.
    if (open_.Occupied()) return;
    // Off while the tick runs, so that an open alarm dialog never gets a second one over it;
    // on again afterwards, also after an error, unless the switch was turned off meanwhile.
    Timer1->stop();
    struct Restart {
        TForm1& form;
        ~Restart() {
            if (form.ui->ReminderAlarm1->isChecked()) form.Timer1->start();
        }
    } restart{*this};

    // Each entry present now is looked at once, wherever alarms before it moved it to.
    const std::vector<std::string> entries = ReminderList;
    for (const std::string& entry : entries) {
        auto at = std::find(ReminderList.begin(), ReminderList.end(), entry);
        if (at == ReminderList.end()) continue;
        const AlarmEntry alarm = ReadEntry(entry);
        if (!alarm.due) {
            // Dropped at once: it could never fall due and would stop every tick.
            ReminderList.erase(at);
            continue;
        }
        if (*alarm.due < common::FromQDateTime(context_.clock->Now())) RaiseAlarm(entry);
    }
}

void TForm1::RaiseAlarm(const std::string& entry) {
    const AlarmEntry alarm = ReadEntry(entry);
    if (isMinimized()) showNormal();
    if (!isVisible()) show();
    raise();
    activateWindow();
    if (mainSettings_.UseSounds && context_.sounds != nullptr) context_.sounds->Play("ALARM1");
    const auto position = std::find(ReminderList.begin(), ReminderList.end(), entry);
    AlarmForm->FormShow(common::DocumentNameOfKey(alarm.key),
                        static_cast<int>(position - ReminderList.begin()));
    const int result = AlarmForm->exec();

    auto at = std::find(ReminderList.begin(), ReminderList.end(), entry);
    switch (result) {
        case TAlarmForm::kOpen:
            OpenAlarmDocument(entry);
            break;
        case TAlarmForm::kSnooze:
            if (at != ReminderList.end()) {
                const QDateTime until =
                    context_.clock->Now().addSecs(60LL * AlarmForm->SnoozeMinutes());
                *at = MakeEntry(alarm.key, common::FromQDateTime(until));
            }
            break;
        default:
            // Ignored until the next start: the record keeps its reminder.
            if (at != ReminderList.end()) ReminderList.erase(at);
            break;
    }
}

bool TForm1::SelectListRowNamed(const std::string& name) {
    QTreeWidget& list = *ui->PZListView;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (GetListColumn(list, i, kNameColumn) == name) {
            list.clearSelection();
            list.setCurrentItem(list.topLevelItem(i));
            return true;
        }
    }
    return false;
}

void TForm1::OpenAlarmDocument(const std::string& entry) {
    CheckToSaveUpdatedDocument();
    const AlarmEntry alarm = ReadEntry(entry);
    // Only a category that still exists is listed: a deleted one is not made again.
    QTreeWidgetItem* category =
        LookupCategory(*ui->TreeView1, common::CategoryPathOfKey(alarm.key));
    if (category != nullptr) {
        SelectCategoryItem(*ui->TreeView1, category);
        TreeView1aClick();
        if (SelectListRowNamed(common::DocumentNameOfKey(alarm.key))) {
            PZListViewClick();
            ClearReminderClick();
            // The entry goes even where the listed path spells its key differently.
            auto left = std::find(ReminderList.begin(), ReminderList.end(), entry);
            if (left != ReminderList.end()) ReminderList.erase(left);
            return;
        }
    }
    auto at = std::find(ReminderList.begin(), ReminderList.end(), entry);
    if (at != ReminderList.end()) ReminderList.erase(at);
    platform::Application::Instance()->messages().Show(kDocumentGone);
}
