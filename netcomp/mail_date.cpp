/*
 * Turns a point in time into a Date header's text: MailDate breaks it into local fields and reads
 * the zone offset from the same tm, and FormatMailDate prints them with its own English name
 * tables.
 */
#include "netcomp/mail_date.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace netcomp {

std::string FormatMailDate(const std::tm& local, long utcOffsetSeconds) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900},
                              month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // The weekday is computed from the date, so tm_wday may be unset; c_encoding counts from
    // Sunday as 0, the order of kDays.
    const unsigned weekdayIndex = weekday{sys_days{date}}.c_encoding();
    // The sign is dropped here and printed apart: -19800 seconds give 330 minutes, shown as -0530.
    const long offsetMinutes = std::labs(utcOffsetSeconds) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  kDays[weekdayIndex], local.tm_mday, kMonths[local.tm_mon % 12],
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  utcOffsetSeconds < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return text;
}

std::string MailDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return FormatMailDate(local, local.tm_gmtoff);
}

}  // namespace netcomp
