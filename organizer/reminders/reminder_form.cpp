#include "organizer/reminders/reminder_form.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>

#include "platform/string_table.h"
#include "ui_reminder_form.h"

TReminderForm::TReminderForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TReminderForm>()) {
    ui_->setupUi(this);
    setWindowTitle(platform::LoadQStr(50));
    Calendar = ui_->Calendar;
    HourSpin = ui_->HourSpin;
    MinuteSpin = ui_->MinuteSpin;
    AMRadio = ui_->AMRadio;
    PMRadio = ui_->PMRadio;
    // Added here, as the captions come from the string table.
    QDialogButtonBox* buttons = ui_->Buttons;
    QPushButton* ok = buttons->addButton(platform::LoadQStr(1), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    buttons->addButton(platform::LoadQStr(2), QDialogButtonBox::RejectRole)
        ->setObjectName("CancelBtn");
    KeepEveryWeekWhole();
}

void TReminderForm::KeepEveryWeekWhole() {
    // The calendar's own size hint falls short at fractional scales (1.5): its last week was
    // cut off. Its days' table gets room for the weekday row and six weeks, each a line of its
    // font with the cell's margins.
    auto* days = Calendar->findChild<QTableView*>("qt_calendar_calendarview");
    const QWidget* navigation = Calendar->findChild<QWidget*>("qt_calendar_navigationbar");
    if (days == nullptr || navigation == nullptr) return;
    const QFontMetrics metrics(days->font());
    const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, days);
    const int row = metrics.height() + 2 * (margin + 1) + 1;
    constexpr int kRows = 7;  // the weekdays and six weeks
    Calendar->setMinimumHeight(navigation->sizeHint().height() + kRows * row +
                               2 * days->frameWidth());
}

TReminderForm::~TReminderForm() = default;

void TReminderForm::FormShow(const QDateTime& now) {
    Calendar->setSelectedDate(now.date());
    MinuteSpin->setValue(now.time().minute());
    const int hour = now.time().hour();
    if (hour < 12) {
        HourSpin->setValue(hour == 0 ? 12 : hour);
        AMRadio->setChecked(true);
    } else {
        HourSpin->setValue(hour == 12 ? 12 : hour - 12);
        PMRadio->setChecked(true);
    }
}

QDateTime TReminderForm::Reminder() const {
    int hour = HourSpin->value();
    if (AMRadio->isChecked() && hour == 12) {
        hour = 0;
    } else if (PMRadio->isChecked() && hour != 12) {
        hour += 12;
    }
    return QDateTime(Calendar->selectedDate(), QTime(hour, MinuteSpin->value(), 0));
}
