// The date-time text that lists and dialogs show: the locale's short date with a four-digit
// year, a blank and its long time without time zone; no time at exactly midnight. Values
// shown this way read back from the same text to the full second.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "common/date_time.h"

namespace common {

class DateTimeTextFormat {
  public:
    // The programs use QLocale::system(); tests pin a locale.
    explicit DateTimeTextFormat(const QLocale& locale);

    std::string Format(DateTime value) const;
    // Always with the time, midnight included: a reminder at 00:00 is a time the user chose.
    std::string FormatWithTime(DateTime value) const;
    // Accepts a date alone or a date and a time; nothing for any other text.
    std::optional<DateTime> Parse(std::string_view text) const;
    // The value that the shown text of value reads back as (Parse of Format), worked out
    // without the text: cut to the smallest unit the formats show, whole seconds with the
    // usual ones. What a list sorts by and what is stored from a shown value.
    DateTime Shown(DateTime value) const;

    const QString& DateFormat() const { return dateFormat_; }
    const QString& TimeFormat() const { return timeFormat_; }

  private:
    QLocale locale_;
    QString dateFormat_;
    QString timeFormat_;
    // The smallest unit the time format shows, in milliseconds (1000 for seconds).
    int shownUnitMs_;
};

// Local date-time, without time zone, to and from the stored day count.
DateTime FromQDateTime(const QDateTime& dateTime);
QDateTime ToQDateTime(DateTime value);

}  // namespace common
