/*
 * Fills a generated layout with captions from the string table and turns each of its three buttons
 * into a result code of exec. The caller passes name and tag through FormShow first, and reads
 * SnoozeMinutes after a kSnooze result.
 */
#include "organizer/reminders/alarm_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "common/text_decoding.h"
#include "platform/string_table.h"
#include "ui_alarm_form.h"

namespace {

// Wide enough for any snooze a user means, narrow enough that the new time stays a date.
constexpr int kSnoozeLimit = 9999999;

}  // namespace

TAlarmForm::TAlarmForm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TAlarmForm>()) {
    using platform::LoadQStr;
    ui_->setupUi(this);
    setWindowTitle(LoadQStr(57));
    ui_->DocumentLabel->setText(LoadQStr(2550));
    DocumentName = ui_->DocumentName;
    DocumentName->setToolTip(LoadQStr(2551));
    ui_->OKBtn->setText(LoadQStr(1));
    ui_->IgnoreBtn->setText(LoadQStr(3));
    ui_->SnoozeBtn->setText(LoadQStr(2552));
    ui_->SnoozeBtn->setToolTip(LoadQStr(2553));
    SnoozeTime = ui_->SnoozeTime;
    SnoozeTime->setRange(-kSnoozeLimit, kSnoozeLimit);
    // Set only here: FormShow leaves the minutes alone, so a reused dialog offers the last number
    // entered.
    SnoozeTime->setValue(10);
    SnoozeTime->setToolTip(LoadQStr(2553));
    ui_->MinutesLabel->setText(LoadQStr(2554));

    connect(ui_->OKBtn, &QPushButton::clicked, this, [this] { done(kOpen); });
    connect(ui_->IgnoreBtn, &QPushButton::clicked, this, [this] { done(kIgnore); });
    connect(ui_->SnoozeBtn, &QPushButton::clicked, this, [this] { done(kSnooze); });
}

// Defined here because the unique_ptr needs the complete Ui::TAlarmForm to delete it, and the
// header only declares that type.
TAlarmForm::~TAlarmForm() = default;

void TAlarmForm::FormShow(const std::string& documentName, int tag) {
    DocumentName->setText(common::TextFromBytes(documentName));
    tag_ = tag;
}

int TAlarmForm::SnoozeMinutes() const {
    return SnoozeTime->value();
}
