// The reminders area of the main window: the alarm list that mirrors the reminders of all
// documents, setting and clearing the open document's reminder, and the minute timer that
// raises the alarms that fell due.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/date_time_text.h"

class CategoriesController;
class DocumentListState;
class DocumentsController;
class QTimer;
class QWidget;
class TAlarmForm;
class TReminderForm;
struct MainSettings;
namespace common {
class DocumentRepository;
}
namespace platform {
class Clock;
class SoundPlayer;
}  // namespace platform

class RemindersController {
  public:
    // The reminder is that of the list's current row, which the documents area stores; an
    // alarm's OK lists its category through the categories area and opens the document
    // through the documents area. The alarm brings mainWindow to the front, with a sound when
    // the settings want one.
    RemindersController(common::DocumentRepository& documents, DocumentListState& list,
                        DocumentsController& documentsArea, CategoriesController& categoriesArea,
                        const MainSettings& settings, platform::Clock& clock,
                        platform::SoundPlayer* sounds, const common::DateTimeTextFormat& dateText,
                        QTimer& timer, QWidget& mainWindow, TReminderForm& reminderForm,
                        TAlarmForm& alarmForm);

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
    // Lists the document's category and opens it; false when either is gone.
    bool OpenDocument(const std::string& key);
    bool OneRowSelected() const;
    // The key of the list's current row.
    std::string SelectedKey() const;
    // The current row's reminder, shown in its cell; none clears it.
    void SetRowReminder(std::optional<common::DateTime> reminder);

    common::DocumentRepository& documents_;
    DocumentListState& list_;
    DocumentsController& documentsArea_;
    CategoriesController& categoriesArea_;
    const MainSettings& settings_;
    platform::Clock& clock_;
    platform::SoundPlayer* sounds_;
    const common::DateTimeTextFormat& dateText_;
    QTimer& timer_;
    QWidget& mainWindow_;
    TReminderForm& reminderForm_;
    TAlarmForm& alarmForm_;
    std::vector<std::string> entries_;
    // The Reminder Alarm switch, as AlarmSwitched was last told.
    bool alarmOn_ = false;
};
