// The texts that Insert Date, Insert Time and Insert Date/Time put at the caret, in the
// user's formats as the document list shows them.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace text_engines {

// The menu items' tags.
enum class DateTimeInsert { kDate = 1, kTime = 2, kDateAndTime = 3 };

// The short date, the long time, or both parted by a blank; the time always, also at midnight.
QString DateTimeInsertText(DateTimeInsert kind, const QDateTime& now, const QLocale& locale);

}  // namespace text_engines
