// Reminders and their alarms: the dialog's 12-hour clock, the alarm list kept with the
// records, and the minute check with its OK, Ignore and Snooze.
#include <QCalendarWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/document_key.h"
#include "organizer/reminders/alarm_form.h"

namespace organizer_testing {
namespace {

// Gives a minute in March 2024, the month of the fixture's standing clock, with no seconds. Start
// time is 5 March 14:30:15, so At(5, 14, 0) is already due and At(5, 15, 0) still lies half an
// hour ahead.
common::DateTime At(int day, int hour, int minute) {
    return common::FromQDateTime(QDateTime(QDate(2024, 3, day), QTime(hour, minute)));
}

// A stored document with a reminder line as the organizer writes it.
std::string RecordWithReminder(const std::string& name, std::optional<common::DateTime> due) {
    common::DocumentHeader header;
    header.name = name;
    // An empty optional makes a record without a reminder, for documents that must stay out of the
    // alarm list.
    header.reminder = due;
    header.modified = header.created = common::FromQDateTime(StartTime().addDays(-1));
    header.topLine = 0;
    return common::EncodeDocumentRecord(common::BuildHeaderText(header), "text of " + name);
}

// Takes the reminder line out of a stored record's header. Fed from StoredValue, it checks what is
// in the database file and not what the window holds in memory; a cleared reminder gives an empty
// line.
std::string ReminderLine(const std::string& value) {
    const common::DocumentRecord record = common::DecodeDocumentRecord(value);
    return common::HeaderLineAt(common::SplitHeaderLines(record.header), common::kHeaderReminder);
}

// Plays nothing and keeps the names asked for, in order. A test puts it in sounds_ before Start(),
// because MakeForm copies that pointer into the window's context.
class RecordingSounds : public platform::SoundPlayer {
  public:
    void Play(const std::string& name) override { played.push_back(name); }
    std::vector<std::string> played;
};

// The helpers look widgets up by object name and use them at once, so they need the window that
// Start() makes.
class RemindersTest : public OrganizerTest {
  protected:
    // The tests call Tick() themselves instead of waiting for this timer; they look at it only to
    // see whether it runs and how often.
    QTimer& Timer() { return *Find<QTimer>("Timer1"); }
    // The dialog shows the document's name, not its key: "Call" for the record Work_Call.
    std::string AlarmName(QWidget& dialog) {
        return dialog.findChild<QLineEdit*>("DocumentName")->text().toStdString();
    }
    std::string CurrentName() { return Shown(List().currentIndex().row()).toStdString(); }
};

// ---- The reminder dialog

struct ClockCase {
    int hour;  // the hour of now, 0 to 23
    int spin;  // what the dialog's hour shows
    // Tells apart the two hours that share a spin value: hour 0 is 12 without PM, hour 12 is 12
    // with PM.
    bool pm;
};

class ReminderClockTest : public RemindersTest, public ::testing::WithParamInterface<ClockCase> {};

// The preset of now, confirmed unchanged, comes back as now's hour and minute: the 12-hour
// clock turns both ways.
TEST_P(ReminderClockTest, PresetOfNowConfirmedGivesNowsHourAndMinute) {
    const ClockCase c = GetParam();
    // Set before the window exists, so that everything it reads from the clock agrees. The 42
    // seconds must be dropped on the way: the due time expected below is the full minute.
    clock_.Set(QDateTime(QDate(2024, 3, 5), QTime(c.hour, 7, 42)));
    StoreRecords({{"Work_Plan", RecordWithReminder("Plan", std::nullopt)}});
    Start();
    // The script has to be in place before the command is triggered, since the dialog is modal and
    // the trigger comes back only after it has been answered.
    ModalScript dialogs({[&](QWidget& dialog) {
        EXPECT_EQ(dialog.findChild<QSpinBox*>("HourSpin")->value(), c.spin);
        EXPECT_EQ(dialog.findChild<QRadioButton*>("PMRadio")->isChecked(), c.pm);
        EXPECT_EQ(dialog.findChild<QSpinBox*>("MinuteSpin")->value(), 7);
        ModalScript::Press(dialog, "OKBtn");
    }});
    // Start() does not wait for the queued steps that enable the commands, as StartActive() does,
    // so the test brings their state up to date itself.
    form_->CheckEnabled();
    form_->Commands().Action("SetReminder1").trigger();

    // The confirmed reminder must reach three places with the same value: the header line in the
    // database, the alarm list and the row's cell.
    const common::DateTime due = At(5, c.hour, 7);
    EXPECT_EQ(ReminderLine(StoredValue("Work_Plan")), common::DateTimeToValueText(due));
    // An alarm entry is the record's key, a bar and the due time in the same number text the
    // header holds.
    EXPECT_EQ(form_->RemindersArea().Entries(),
              std::vector<std::string>{"Work_Plan|" + common::DateTimeToValueText(due)});
    // Column 1 shows the reminder in the locale the fixture hands to the window, here US English.
    EXPECT_EQ(
        Shown(0, 1).toStdString(),
        common::DateTimeTextFormat(QLocale(QLocale::English, QLocale::UnitedStates)).Format(due));
}

// Both hours shown as 12 are covered, with a plain morning hour, the first hour that needs 12
// taken off (13 gives 1 PM) and the last of the day (23 gives 11 PM).
INSTANTIATE_TEST_SUITE_P(Hours, ReminderClockTest,
                         ::testing::Values(ClockCase{0, 12, false}, ClockCase{9, 9, false},
                                           ClockCase{12, 12, true}, ClockCase{13, 1, true},
                                           ClockCase{23, 11, true}));

// Sets, cancels and clears a reminder in turn. The two script steps answer the two dialogs in
// order: the first confirms a new date, the second cancels.
TEST_F(RemindersTest, ChosenDateAndClearingKeepRecordCellAndListInStep) {
    StoreRecords({{"Work_Plan", RecordWithReminder("Plan", std::nullopt)}});
    Start();
    ModalScript dialogs(
        {[](QWidget& dialog) {
             dialog.findChild<QCalendarWidget*>("Calendar")->setSelectedDate(QDate(2024, 3, 9));
             // 12 with AM is hour 0, not noon. The minute is left at its preset of 30, taken from
             // 14:30, so the result is 9 March at 00:30.
             dialog.findChild<QSpinBox*>("HourSpin")->setValue(12);
             // Now is in the afternoon, so the dialog opens on PM; without this the same spin
             // value would mean 12:30 after noon.
             dialog.findChild<QRadioButton*>("AMRadio")->setChecked(true);
             ModalScript::Press(dialog, "OKBtn");
         },
         ModalScript::Click("CancelBtn")});
    form_->CheckEnabled();
    form_->Commands().Action("SetReminder1").trigger();
    const std::string entry = "Work_Plan|" + common::DateTimeToValueText(At(9, 0, 30));
    EXPECT_EQ(form_->RemindersArea().Entries(), std::vector<std::string>{entry});

    form_->CheckEnabled();
    form_->Commands().Action("SetReminder1").trigger();  // cancelled: nothing changes
    EXPECT_EQ(form_->RemindersArea().Entries(), std::vector<std::string>{entry});

    // Clearing asks nothing, so no script step is needed, and it must empty the entry, the header
    // line and the cell together.
    form_->RemindersArea().ClearReminder();
    EXPECT_TRUE(form_->RemindersArea().Entries().empty());
    EXPECT_EQ(ReminderLine(StoredValue("Work_Plan")), "");
    EXPECT_EQ(Shown(0, 1).toStdString(), "");
}

// A reminder at exactly midnight shows its time as well, listed or newly set.
TEST_F(RemindersTest, AReminderAtMidnightShowsDateAndTime) {
    StoreRecords({{"Work_Plan", RecordWithReminder("Plan", At(9, 0, 0))}});
    Start();
    // The listed case: this text comes from the stored record, before a dialog has been opened.
    EXPECT_EQ(Shown(0, 1).toStdString(), "3/9/2024 12:00:00 AM");
    ModalScript dialogs({[](QWidget& dialog) {
        // A day other than the stored one, so that the cell can only match below if the new value
        // was really taken.
        dialog.findChild<QCalendarWidget*>("Calendar")->setSelectedDate(QDate(2024, 3, 10));
        dialog.findChild<QSpinBox*>("HourSpin")->setValue(12);
        // Set outright, so that the result is midnight whatever minute the dialog opened with.
        dialog.findChild<QSpinBox*>("MinuteSpin")->setValue(0);
        dialog.findChild<QRadioButton*>("AMRadio")->setChecked(true);
        ModalScript::Press(dialog, "OKBtn");
    }});
    form_->CheckEnabled();
    form_->Commands().Action("SetReminder1").trigger();
    EXPECT_EQ(Shown(0, 1).toStdString(), "3/10/2024 12:00:00 AM");
}

// ---- The alarm list and the minute check

TEST_F(RemindersTest, StartLoadsOneEntryPerRecordWithAReminder) {
    // Stored out of key order on purpose: the entries are expected in key order, with
    // Old_Work_Notes first, and Work_None gives no entry.
    StoreRecords({{"Work_Due", RecordWithReminder("Due", At(5, 10, 0))},
                  {"Work_None", RecordWithReminder("None", std::nullopt)},
                  {"Old_Work_Notes", RecordWithReminder("Notes", At(6, 9, 0))}});
    Start();
    EXPECT_EQ(
        form_->RemindersArea().Entries(),
        (std::vector<std::string>{"Old_Work_Notes|" + common::DateTimeToValueText(At(6, 9, 0)),
                                  "Work_Due|" + common::DateTimeToValueText(At(5, 10, 0))}));
    // "Work_Notes" is the tail of "Old_Work_Notes"; a search that accepted part of a key would
    // find index 0 here.
    EXPECT_EQ(form_->RemindersArea().FindIndexOf("Work_Notes"), -1);
    // Letter case does not count when looking up a key; Work_Due is the second entry, so its index
    // is 1.
    EXPECT_EQ(form_->RemindersArea().FindIndexOf("work_due"), 1);
}

TEST_F(RemindersTest, TwoDueInOneCheckIgnoreTheFirstOpenTheSecond) {
    RecordingSounds sounds;
    sounds_ = &sounds;
    // At 14:30:15 Bills (9:00) and Call (14:00) are due, Later (15:00) is not, and Plan has no
    // reminder at all.
    StoreRecords({{"Home_Bills", RecordWithReminder("Bills", At(5, 9, 0))},
                  {"Work_Call", RecordWithReminder("Call", At(5, 14, 0))},
                  {"Work_Later", RecordWithReminder("Later", At(5, 15, 0))},
                  {"Work_Plan", RecordWithReminder("Plan", std::nullopt)}});
    Start();
    form_->Settings().UseSounds = true;
    // Switches the alarm on, so that the timer runs and its pause during the dialogs can be seen.
    form_->ReminderAlarm1Click();
    std::vector<std::string> shown;
    ModalScript dialogs({[&](QWidget& dialog) {
                             shown.push_back(AlarmName(dialog));
                             // A modal dialog runs its own event loop, in which a running timer
                             // could fire and start a second check inside this one. The timer
                             // therefore stands still while an alarm is shown.
                             EXPECT_FALSE(Timer().isActive());
                             ModalScript::Press(dialog, "IgnoreBtn");
                         },
                         [&](QWidget& dialog) {
                             shown.push_back(AlarmName(dialog));
                             ModalScript::Press(dialog, "OKBtn");
                         }});
    // One check raises every due alarm, one dialog after the other, and returns once the last has
    // been answered.
    form_->RemindersArea().Tick();

    EXPECT_EQ(shown, (std::vector<std::string>{"Bills", "Call"}));
    // The sound is played once for each alarm, not once for the check.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"ALARM1", "ALARM1"}));
    EXPECT_TRUE(Timer().isActive());
    // Ignore leaves the record alone; OK opened the document and cleared its reminder.
    EXPECT_EQ(form_->RemindersArea().Entries(),
              std::vector<std::string>{"Work_Later|" + common::DateTimeToValueText(At(5, 15, 0))});
    EXPECT_EQ(ReminderLine(StoredValue("Home_Bills")), common::DateTimeToValueText(At(5, 9, 0)));
    EXPECT_EQ(ReminderLine(StoredValue("Work_Call")), "");
    // OK also moves the tree to the document's category, so that the list can show it as the
    // current row.
    EXPECT_EQ(form_->CategoriesArea().GetCategoryPath(form_->CategoriesArea().SelectedCategory()),
              "Work");
    EXPECT_EQ(CurrentName(), "Call");
}

// The alarm brings the window back as a later start does: a maximised window minimised meanwhile
// comes back maximised.
TEST_F(RemindersTest, TheAlarmBringsAMinimisedMaximisedWindowBackMaximised) {
    StoreRecords({{"Work_Call", RecordWithReminder("Call", At(5, 14, 0))}});
    Start();
    // Both flags together describe a minimised window that was maximised before; restoring must
    // drop only the minimised one.
    form_->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    // Both flags start at the opposite of what is expected, so the test also fails if the dialog
    // never appears.
    bool maximisedWhenShown = false;
    bool minimisedWhenShown = true;
    ModalScript dialogs({[&](QWidget& dialog) {
        // Read from inside the dialog, because the window must be back by the time the alarm is
        // shown, not merely afterwards.
        maximisedWhenShown = form_->isMaximized();
        minimisedWhenShown = form_->isMinimized();
        ModalScript::Press(dialog, "IgnoreBtn");
    }});
    form_->RemindersArea().Tick();
    EXPECT_EQ(dialogs.Answered(), 1u);
    EXPECT_FALSE(minimisedWhenShown);
    EXPECT_TRUE(maximisedWhenShown);
}

TEST_F(RemindersTest, SnoozeRaisesTheAlarmAgainOnceItsMinutesHavePassed) {
    StoreRecords({{"Work_Call", RecordWithReminder("Call", At(5, 14, 0))}});
    Start();
    std::vector<std::string> shown;
    ModalScript dialogs({[&](QWidget& dialog) {
                             // Only this dialog sets the minutes; the next one finds them still at
                             // 5.
                             dialog.findChild<QSpinBox*>("SnoozeTime")->setValue(5);
                             ModalScript::Press(dialog, "SnoozeBtn");
                         },
                         [&](QWidget& dialog) {
                             shown.push_back(AlarmName(dialog));
                             ModalScript::Press(dialog, "SnoozeBtn");  // 5 minutes again
                         }});
    form_->RemindersArea().Tick();
    // The snooze counts from now, not from the missed due time: 14:30:15 plus 5 minutes is
    // 14:35:15, seconds included.
    const common::DateTime until = common::FromQDateTime(StartTime().addSecs(5 * 60));
    EXPECT_EQ(form_->RemindersArea().Entries(),
              std::vector<std::string>{"Work_Call|" + common::DateTimeToValueText(until)});

    // 14:34:15, one minute short of the snoozed time.
    clock_.Advance(std::chrono::minutes(4));
    form_->RemindersArea().Tick();  // not yet due
    EXPECT_EQ(dialogs.Answered(), 1u);

    // 14:36:15, past 14:35:15, so the alarm comes again.
    clock_.Advance(std::chrono::minutes(2));
    form_->RemindersArea().Tick();
    EXPECT_EQ(shown, std::vector<std::string>{"Call"});
    // The record keeps the reminder it had.
    EXPECT_EQ(ReminderLine(StoredValue("Work_Call")), common::DateTimeToValueText(At(5, 14, 0)));
}

// OK on an alarm whose document or category went away clears the entry with a box and
// makes no category again.
TEST_F(RemindersTest, OkOnAGoneDocumentClearsTheReminderAndMakesNothing) {
    // Two ways to be gone: Work_Call loses its record after the start, while Gone_Sub_Old keeps
    // its record but has no category in the tree.
    StoreRecords({{"Work_Call", RecordWithReminder("Call", At(5, 14, 0))},
                  {"Gone_Sub_Old", RecordWithReminder("Old", At(5, 14, 5))},
                  {"Work_Plan", RecordWithReminder("Plan", std::nullopt)}});
    WriteFile(TreeFile(), "Work\r\n");
    Start();
    {
        // Deleted through a separate handle once the window has loaded its alarms, so the entry
        // outlives its record.
        store::TQDB db;
        db.SetFileName(DatabaseFile());
        ASSERT_TRUE(db.LocateKey("Work_Call"));
        db.DeleteItem();
        db.Close();
    }
    // One box for each of the two alarms, with the same text.
    messages_.ExpectShow("Document no longer exists, reminder cleared.")
        .ExpectShow("Document no longer exists, reminder cleared.");
    ModalScript dialogs({ModalScript::Click("OKBtn"), ModalScript::Click("OKBtn")});
    form_->RemindersArea().Tick();

    EXPECT_TRUE(form_->RemindersArea().Entries().empty());
    // Neither Gone nor its Sub was added on the way to finding the document.
    EXPECT_EQ(TreeOutline(Tree()), "Work\n");
}

TEST_F(RemindersTest, UnreadableEntryIsDroppedQuietlyAndTheOthersStillFire) {
    StoreRecords({{"Work_Call", RecordWithReminder("Call", At(5, 14, 0))}});
    {
        // A record whose reminder line is not a number.
        common::DocumentHeader header;
        header.name = "Bad";
        std::string text = common::BuildHeaderText(header);
        // The reminder is the header's second line, empty here. A replace of length 0 inserts
        // "soon" right after the first line end, and so onto that line.
        text.replace(text.find("\r\n") + 2, 0, "soon");
        store::TQDB db;
        db.SetFileName(DatabaseFile());
        db.AddItem(common::EncodeDocumentRecord(text, ""), "Work_Bad");
        db.Close();
    }
    Start();
    // Loading takes the bad line as it stands; it is only found unreadable when a check looks at
    // its time.
    ASSERT_EQ(form_->RemindersArea().Entries().size(), 2u);
    std::vector<std::string> shown;
    ModalScript dialogs({[&](QWidget& dialog) {
        shown.push_back(AlarmName(dialog));
        ModalScript::Press(dialog, "IgnoreBtn");
    }});
    form_->RemindersArea().Tick();
    EXPECT_EQ(shown, std::vector<std::string>{"Call"});
    // Both are gone for different reasons: the bad entry was dropped without a dialog, the other
    // was ignored by the user.
    EXPECT_TRUE(form_->RemindersArea().Entries().empty());
    form_->RemindersArea().Tick();  // nothing left: no box, no dialog
}

TEST_F(RemindersTest, AlarmSwitchRunsTheTimerAndNoSoundWithSoundsOff) {
    RecordingSounds sounds;
    sounds_ = &sounds;
    StoreRecords({{"Work_Call", RecordWithReminder("Call", At(5, 14, 0))}});
    Start();
    // The alarm is off until it is switched on, and the same command switches it off again below.
    EXPECT_FALSE(Timer().isActive());
    form_->ReminderAlarm1Click();
    EXPECT_TRUE(Timer().isActive());
    // In milliseconds: one check a minute.
    EXPECT_EQ(Timer().interval(), 60000);

    ModalScript dialogs({ModalScript::Click("IgnoreBtn")});
    // A check called directly works whatever the timer does. UseSounds is left as it started, so
    // the alarm is shown but the player is not asked for anything.
    form_->RemindersArea().Tick();
    EXPECT_TRUE(sounds.played.empty());

    form_->ReminderAlarm1Click();
    EXPECT_FALSE(Timer().isActive());
}

}  // namespace
}  // namespace organizer_testing
