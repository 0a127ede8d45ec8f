/*
 * Formats one moment as a date, a time or both, taking the patterns from DateTimeTextFormat and
 * the names and digits from the same locale.
 */
#include "text_engines/date_time_insert.h"

#include "common/date_time_text.h"

namespace text_engines {

QString DateTimeInsertText(DateTimeInsert kind, const QDateTime& now, const QLocale& locale) {
    const common::DateTimeTextFormat format(locale);
    const QString date = locale.toString(now.date(), format.DateFormat());
    const QString time = locale.toString(now.time(), format.TimeFormat());
    switch (kind) {
        case DateTimeInsert::kDate:
            return date;
        case DateTimeInsert::kTime:
            return time;
        case DateTimeInsert::kDateAndTime:
            return date + u' ' + time;
    }
    // Reached only by a value that is none of the enumerators; it gives a null string.
    return {};
}

}  // namespace text_engines
