// The Date header's text in the mail standards' form, e.g. "Thu, 17 Dec 2026 11:18:13 +0100":
// English day and month names whatever the locale, and the offset from UTC.
#pragma once

#include <ctime>
#include <string>

namespace netcomp {

// `local` holds a local date and time (year, month, day, hours, minutes, seconds are read;
// the day of the week is worked out); `utcOffsetSeconds` is how far local time is ahead of UTC.
std::string FormatMailDate(const std::tm& local, long utcOffsetSeconds);

// The date header text for `when` in the process's time zone.
std::string MailDate(std::time_t when);

}  // namespace netcomp
