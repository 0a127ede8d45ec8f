#include "common/date_time_text.h"

#include <QDate>
#include <QTime>
#include <algorithm>

#include "common/text_decoding.h"

namespace common {
namespace {

// Applies fn to each run of format letters outside quoted literals; fn returns the run's
// replacement.
template <typename Fn>
QString MapFormatRuns(const QString& format, Fn fn) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || !c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < format.size() && format[j] == c) ++j;
        out += fn(format.mid(i, j - i));
        i = j;
    }
    return out;
}

QString FourDigitYears(const QString& format) {
    return MapFormatRuns(format, [](const QString& run) {
        return run.front() == u'y' ? QStringLiteral("yyyy") : run;
    });
}

QString WithoutTimeZone(const QString& format) {
    QString out = MapFormatRuns(
        format, [](const QString& run) { return run.front() == u't' ? QString() : run; });
    return out.trimmed();
}

// The smallest unit a time format shows: milliseconds, seconds, minutes, hours, else days.
int ShownUnitMs(const QString& format) {
    int unit = 86400000;
    MapFormatRuns(format, [&unit](const QString& run) {
        const QChar letter = run.front();
        int letterUnit = unit;
        if (letter == u'z') {
            letterUnit = 1;
        } else if (letter == u's') {
            letterUnit = 1000;
        } else if (letter == u'm') {
            letterUnit = 60000;
        } else if (letter == u'h' || letter == u'H') {
            letterUnit = 3600000;
        }
        unit = std::min(unit, letterUnit);
        return run;
    });
    return unit;
}

}  // namespace

DateTimeTextFormat::DateTimeTextFormat(const QLocale& locale)
    : locale_(locale),
      dateFormat_(FourDigitYears(locale.dateFormat(QLocale::ShortFormat))),
      timeFormat_(WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))),
      shownUnitMs_(ShownUnitMs(timeFormat_)) {}

namespace {

// Built from the calendar parts, never through a local QDateTime, so a time inside a
// daylight-saving gap is shown as stored.
std::string FormatParts(const QLocale& locale, const QString& dateFormat, const QString& timeFormat,
                        DateTime value, bool midnightTime) {
    DateTimeParts p = DecodeDateTime(value);
    QString text = locale.toString(QDate(p.year, p.month, p.day), dateFormat);
    // Shown values carry full seconds only.
    QTime shown(p.hour, p.minute, p.second);
    if (midnightTime || shown != QTime(0, 0)) text += u' ' + locale.toString(shown, timeFormat);
    return text.toStdString();
}

}  // namespace

std::string DateTimeTextFormat::Format(DateTime value) const {
    return FormatParts(locale_, dateFormat_, timeFormat_, value, false);
}

std::string DateTimeTextFormat::FormatWithTime(DateTime value) const {
    return FormatParts(locale_, dateFormat_, timeFormat_, value, true);
}

std::optional<DateTime> DateTimeTextFormat::Parse(std::string_view text) const {
    QString s = TextFromBytes(text).trimmed();
    if (s.isEmpty()) return std::nullopt;
    auto encode = [](const QDate& d, const QTime& t) {
        return EncodeDateTime(
            {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
    };
    // The date and the time are read apart (the date format itself may hold blanks), so no
    // local time zone takes part.
    for (qsizetype blank = s.indexOf(u' '); blank > 0; blank = s.indexOf(u' ', blank + 1)) {
        QDate date = locale_.toDate(s.left(blank), dateFormat_);
        if (!date.isValid()) continue;
        QTime time = locale_.toTime(s.mid(blank + 1).trimmed(), timeFormat_);
        if (time.isValid()) return encode(date, time);
    }
    QDate date = locale_.toDate(s, dateFormat_);
    if (!date.isValid()) return std::nullopt;
    return encode(date, QTime(0, 0));
}

DateTime DateTimeTextFormat::Shown(DateTime value) const {
    DateTimeParts p = DecodeDateTime(value);
    // Shown texts never carry milliseconds (see FormatParts), whatever the format says.
    const int unit = std::max(shownUnitMs_, 1000);
    const int ms = ((p.hour * 60 + p.minute) * 60 + p.second) * 1000;
    const int cut = ms - ms % unit;
    p.hour = cut / 3600000;
    p.minute = cut / 60000 % 60;
    p.second = cut / 1000 % 60;
    p.millisecond = 0;
    return EncodeDateTime(p);
}

DateTime FromQDateTime(const QDateTime& dateTime) {
    QDate d = dateTime.date();
    QTime t = dateTime.time();
    return EncodeDateTime(
        {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
}

QDateTime ToQDateTime(DateTime value) {
    DateTimeParts p = DecodeDateTime(value);
    return QDateTime(QDate(p.year, p.month, p.day),
                     QTime(p.hour, p.minute, p.second, p.millisecond));
}

}  // namespace common
