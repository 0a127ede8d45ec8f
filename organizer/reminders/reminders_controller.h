// The reminders area of the main window: the alarm list that mirrors the reminders of all
// documents, setting and clearing the open document's reminder, and the minute timer that
// raises the alarms that fell due.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time_text.h"

class QTimer;
class TAlarmForm;
class TReminderForm;
namespace common {
class DocumentRepository;
}
namespace platform {
class Clock;
class SoundPlayer;
}  // namespace platform

class RemindersController {
  public:
    // What the area needs of the window around it.
    struct Window {
        // Whether one document row is selected, its key, and its reminder (none for no row).
        std::function<bool()> oneRowSelected;
        std::function<std::string()> selectedKey;
        std::function<std::optional<common::DateTime>()> reminder;
        std::function<void(std::optional<common::DateTime> reminder)> setReminder;
        // Stores the selected document's reminder (its text too when the user changed it).
        std::function<void()> saveOpenDocument;
        std::function<void()> bringToFront;
        // Lists the document's category and opens it; false when either is gone.
        std::function<bool(const std::string& key)> openDocument;
        // A database operation or a load or save is running: the timer skips its tick.
        std::function<bool()> occupied;
        std::function<bool()> useSounds;
        // The Reminder Alarm switch.
        std::function<bool()> alarmOn;
        std::function<void(const std::string& text)> showMessage;
    };

    RemindersController(Window window, common::DocumentRepository& documents,
                        platform::Clock& clock, platform::SoundPlayer* sounds,
                        const common::DateTimeTextFormat& dateText, QTimer& timer,
                        TReminderForm& reminderForm, TAlarmForm& alarmForm);

    // "key|time" per document whose record carries a reminder.
    const std::vector<std::string>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    void Load();
    int FindIndexOf(const std::string& key) const;
    // The selected row's reminder cell into the alarm list.
    void ModifyReminderList();

    void SetReminder();
    void ClearReminder();
    // The Reminder Alarm switch changed: the timer follows it.
    void AlarmSwitched(bool on);
    void Tick();

  private:
    void RaiseAlarm(const std::string& entry);
    void OpenAlarmDocument(const std::string& entry);

    Window window_;
    common::DocumentRepository& documents_;
    platform::Clock& clock_;
    platform::SoundPlayer* sounds_;
    const common::DateTimeTextFormat& dateText_;
    QTimer& timer_;
    TReminderForm& reminderForm_;
    TAlarmForm& alarmForm_;
    std::vector<std::string> entries_;
};
