/*
 * Builds the alarm dialog in code and reports the user's choice as the dialog's result code. The
 * caller names the document through FormShow before showing it. After a snooze, SnoozeMinutes
 * gives the delay.
 */
#include "organizer/alarm_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/string_table.h"

namespace {

// Wide enough for any snooze a user means, narrow enough that the new time stays a date.
constexpr int kSnoozeLimit = 9999999;

}  // namespace

TAlarmForm::TAlarmForm(QWidget* parent) : QDialog(parent) {
    using platform::LoadQStr;
    setObjectName("AlarmForm");
    setWindowTitle(LoadQStr(57));
    setModal(true);
    auto* label = new QLabel(LoadQStr(2550), this);
    DocumentName = new QLineEdit(this);
    DocumentName->setObjectName("DocumentName");
    DocumentName->setReadOnly(true);
    DocumentName->setToolTip(LoadQStr(2551));
    auto* ok = new QPushButton(LoadQStr(1), this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    auto* ignore = new QPushButton(LoadQStr(3), this);
    ignore->setObjectName("IgnoreBtn");
    auto* snooze = new QPushButton(LoadQStr(2552), this);
    snooze->setObjectName("SnoozeBtn");
    snooze->setToolTip(LoadQStr(2553));
    SnoozeTime = new QSpinBox(this);
    SnoozeTime->setObjectName("SnoozeTime");
    // The range is symmetric, so SnoozeMinutes can return zero or a negative number. The upper end
    // is about 19 years of minutes.
    SnoozeTime->setRange(-kSnoozeLimit, kSnoozeLimit);
    SnoozeTime->setValue(10);
    SnoozeTime->setToolTip(LoadQStr(2553));
    auto* minutes = new QLabel(LoadQStr(2554), this);

    // Each button ends the dialog with its own code. Escape takes none of these paths and ends it
    // with QDialog::Rejected.
    connect(ok, &QPushButton::clicked, this, [this] { done(kOpen); });
    connect(ignore, &QPushButton::clicked, this, [this] { done(kIgnore); });
    connect(snooze, &QPushButton::clicked, this, [this] { done(kSnooze); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(DocumentName, 1, 0, 1, 3);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(ignore, 2, 1);
    layout->addWidget(snooze, 2, 2);
    layout->addWidget(SnoozeTime, 3, 1);
    layout->addWidget(minutes, 3, 2);
}

// Despite its name this is no event handler: it shows nothing and has to be called explicitly. The
// snooze value is not reset, so a reused dialog keeps the last one entered.
void TAlarmForm::FormShow(const std::string& documentName, int tag) {
    DocumentName->setText(QString::fromStdString(documentName));
    tag_ = tag;
}

int TAlarmForm::SnoozeMinutes() const {
    return SnoozeTime->value();
}
