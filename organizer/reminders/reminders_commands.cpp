/*
 * Builds the command rows that tie menu captions and shortcuts to calls on the reminders
 * controller.
 */
#include "organizer/reminders/reminders_commands.h"

#include "organizer/reminders/reminders_controller.h"

std::vector<CommandRow> RemindersCommands(const std::unique_ptr<RemindersController>& reminders,
                                          std::function<void()> checkCommands) {
    using R = EnableRule;
    // The handlers keep a reference to the caller's unique_ptr and look through it at each call,
    // so that pointer must outlive the rows.
    const auto& r = reminders;
    return {
        {"SetReminder1", "SetReminderClick", "Se&t Reminder...", "Ctrl+Shift+R", R::kOneRow,
         [&r, checkCommands = std::move(checkCommands)] {
             checkCommands();
             r->SetReminder();
         }},
        {"ClearReminder1", "ClearReminderClick", "&Clear Reminder", "", R::kOneRow,
         [&r] { r->ClearReminder(); }},
    };
}
