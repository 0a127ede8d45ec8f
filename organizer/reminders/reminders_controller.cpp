#include "organizer/reminders/reminders_controller.h"

#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "common/date_time.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_repository.h"
#include "common/scope_exit.h"
#include "desktop/window_front.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/documents/open_document.h"
#include "organizer/main_settings.h"
#include "organizer/reminders/alarm_form.h"
#include "organizer/reminders/reminder_form.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/sounds.h"

namespace {

constexpr const char* kDocumentGone = "Document no longer exists, reminder cleared.";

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

RemindersController::RemindersController(
    common::DocumentRepository& documents, DocumentListState& list,
    DocumentsController& documentsArea, CategoriesController& categoriesArea,
    const MainSettings& settings, platform::Clock& clock, platform::SoundPlayer* sounds,
    const common::DateTimeTextFormat& dateText, QTimer& timer, QWidget& mainWindow,
    TReminderForm& reminderForm, TAlarmForm& alarmForm)
    : documents_(documents),
      list_(list),
      documentsArea_(documentsArea),
      categoriesArea_(categoriesArea),
      settings_(settings),
      clock_(clock),
      sounds_(sounds),
      dateText_(dateText),
      timer_(timer),
      mainWindow_(mainWindow),
      reminderForm_(reminderForm),
      alarmForm_(alarmForm) {}

// ---- The alarm list

void RemindersController::Load() {
    entries_.clear();
    for (const common::ReminderEntry& entry : documents_.Reminders()) {
        entries_.push_back(entry.key + "|" + entry.reminder);
    }
}

int RemindersController::FindIndexOf(const std::string& key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& entry = entries_[i];
        // Keys name one document apart from letter case, as the database compares them.
        if (entry.size() > key.size() && entry[key.size()] == '|' &&
            common::SameDocumentKey(std::string_view(entry).substr(0, key.size()), key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RemindersController::ModifyReminderList() {
    const std::string key = SelectedKey();
    std::optional<common::DateTime> reminder;
    if (const DocumentRow* row = list_.CurrentValues()) reminder = row->reminder;
    const int position = FindIndexOf(key);
    if (!reminder) {
        if (position >= 0) entries_.erase(entries_.begin() + position);
        return;
    }
    // The time as the list shows it, as the document's record stores it.
    const common::DateTime due = dateText_.Shown(*reminder);
    if (position >= 0) {
        entries_[static_cast<std::size_t>(position)] = MakeEntry(key, due);
    } else {
        entries_.push_back(MakeEntry(key, due));
    }
}

// ---- Setting and clearing

bool RemindersController::OneRowSelected() const {
    return list_.SelectedCount() == 1;
}

std::string RemindersController::SelectedKey() const {
    return common::MakeDocumentKey(documentsArea_.ListedPath(), list_.CurrentName());
}

void RemindersController::SetRowReminder(std::optional<common::DateTime> reminder) {
    const int current = list_.CurrentRow();
    if (const DocumentRow* row = list_.Model().Row(current)) {
        DocumentRow changed = *row;
        changed.reminder = reminder;
        list_.Model().SetRow(current, std::move(changed));
    }
    // Only the reminder line of the record is written (its text too when the user changed it).
    documentsArea_.StoreRowHeaderLine(current, common::kHeaderReminder);
}

void RemindersController::SetReminder() {
    if (!OneRowSelected()) return;
    reminderForm_.FormShow(clock_.Now());
    if (reminderForm_.exec() != QDialog::Accepted) return;
    SetRowReminder(common::FromQDateTime(reminderForm_.Reminder()));
    ModifyReminderList();
}

void RemindersController::ClearReminder() {
    if (!OneRowSelected()) return;
    SetRowReminder(std::nullopt);
    ModifyReminderList();
}

void RemindersController::AlarmSwitched(bool on) {
    alarmOn_ = on;
    if (on) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

// ---- The alarms

void RemindersController::Tick() {
    // A tick that arrives inside a database operation (its progress lets timers run) is
    // skipped: the next one, a minute later, looks at the alarms again.
    if (list_.Open().Occupied()) return;
    // Off while the tick runs, so that an open alarm dialog never gets a second one over it;
    // on again afterwards, also after an error, unless the switch was turned off meanwhile.
    timer_.stop();
    const common::ScopeExit restart([this] {
        if (alarmOn_) timer_.start();
    });

    // Each entry present now is looked at once, wherever alarms before it moved it to.
    const std::vector<std::string> entries = entries_;
    for (const std::string& entry : entries) {
        auto at = std::find(entries_.begin(), entries_.end(), entry);
        if (at == entries_.end()) continue;
        const AlarmEntry alarm = ReadEntry(entry);
        if (!alarm.due) {
            // Dropped at once: it could never fall due and would stop every tick.
            entries_.erase(at);
            continue;
        }
        if (*alarm.due < common::FromQDateTime(clock_.Now())) RaiseAlarm(entry);
    }
}

void RemindersController::RaiseAlarm(const std::string& entry) {
    const AlarmEntry alarm = ReadEntry(entry);
    // The same bring-to-front as a later start's: restored with its maximised state, and
    // asked of the desktop as the user's own request.
    desktop::BringToFront(&mainWindow_);
    if (settings_.UseSounds && sounds_ != nullptr) sounds_->Play("ALARM1");
    const auto position = std::find(entries_.begin(), entries_.end(), entry);
    alarmForm_.FormShow(common::DocumentNameOfKey(alarm.key),
                        static_cast<int>(position - entries_.begin()));
    const int result = alarmForm_.exec();

    auto at = std::find(entries_.begin(), entries_.end(), entry);
    switch (result) {
        case TAlarmForm::kOpen:
            OpenAlarmDocument(entry);
            break;
        case TAlarmForm::kSnooze:
            if (at != entries_.end()) {
                const QDateTime until = clock_.Now().addSecs(60LL * alarmForm_.SnoozeMinutes());
                *at = MakeEntry(alarm.key, common::FromQDateTime(until));
            }
            break;
        default:
            // Ignored until the next start: the record keeps its reminder.
            if (at != entries_.end()) entries_.erase(at);
            break;
    }
}

void RemindersController::OpenAlarmDocument(const std::string& entry) {
    const AlarmEntry alarm = ReadEntry(entry);
    if (OpenDocument(alarm.key)) {
        ClearReminder();
        // The entry goes even where the listed path spells its key differently.
        auto left = std::find(entries_.begin(), entries_.end(), entry);
        if (left != entries_.end()) entries_.erase(left);
        return;
    }
    auto at = std::find(entries_.begin(), entries_.end(), entry);
    if (at != entries_.end()) entries_.erase(at);
    if (platform::Application* app = platform::Application::Instance()) {
        app->messages().Show(kDocumentGone);
    }
}

bool RemindersController::OpenDocument(const std::string& key) {
    documentsArea_.CheckToSaveUpdatedDocument();
    // Only a category that still exists is listed: a deleted one is not made again.
    if (!categoriesArea_.ListExistingCategory(common::CategoryPathOfKey(key))) return false;
    if (!documentsArea_.SelectListRowNamed(common::DocumentNameOfKey(key))) return false;
    documentsArea_.PZListViewClick();
    return true;
}
