#include "organizer/reminders/reminders_controller.h"

#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "common/date_time.h"
#include "common/document_key.h"
#include "common/document_repository.h"
#include "common/scope_exit.h"
#include "organizer/reminders/alarm_form.h"
#include "organizer/reminders/reminder_form.h"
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

RemindersController::RemindersController(Window window, common::DocumentRepository& documents,
                                         platform::Clock& clock, platform::SoundPlayer* sounds,
                                         const common::DateTimeTextFormat& dateText, QTimer& timer,
                                         TReminderForm& reminderForm, TAlarmForm& alarmForm)
    : window_(std::move(window)),
      documents_(documents),
      clock_(clock),
      sounds_(sounds),
      dateText_(dateText),
      timer_(timer),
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
    const std::string key = window_.selectedKey();
    const std::optional<common::DateTime> reminder = window_.reminder();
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

void RemindersController::SetReminder() {
    if (!window_.oneRowSelected()) return;
    reminderForm_.FormShow(clock_.Now());
    if (reminderForm_.exec() != QDialog::Accepted) return;
    const common::DateTime due = common::FromQDateTime(reminderForm_.Reminder());
    window_.setReminder(due);
    window_.saveOpenDocument();
    ModifyReminderList();
}

void RemindersController::ClearReminder() {
    if (!window_.oneRowSelected()) return;
    window_.setReminder(std::nullopt);
    window_.saveOpenDocument();
    ModifyReminderList();
}

void RemindersController::AlarmSwitched(bool on) {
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
    if (window_.occupied()) return;
    // Off while the tick runs, so that an open alarm dialog never gets a second one over it;
    // on again afterwards, also after an error, unless the switch was turned off meanwhile.
    timer_.stop();
    const common::ScopeExit restart([this] {
        if (window_.alarmOn()) timer_.start();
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
    window_.bringToFront();
    if (window_.useSounds() && sounds_ != nullptr) sounds_->Play("ALARM1");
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
    if (window_.openDocument(alarm.key)) {
        ClearReminder();
        // The entry goes even where the listed path spells its key differently.
        auto left = std::find(entries_.begin(), entries_.end(), entry);
        if (left != entries_.end()) entries_.erase(left);
        return;
    }
    auto at = std::find(entries_.begin(), entries_.end(), entry);
    if (at != entries_.end()) entries_.erase(at);
    window_.showMessage(kDocumentGone);
}
