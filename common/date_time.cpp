/*
 * Converts between calendar parts, the day-count double and its decimal text. Encoding and
 * decoding both go through a day number counted from 1970, which kEpoch shifts so that day 0 is 30
 * December 1899. The text functions work on the double alone through to_chars and from_chars, so
 * no locale can change the separator.
 */
#include "common/date_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace common {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// This is -25569. The two limits below subtract it, so it must stay defined before them.
const int64_t kEpoch = DaysFromCivil(1899, 12, 30);
const int64_t kFirstDay = DaysFromCivil(1, 1, 1) - kEpoch;
const int64_t kLastDay = DaysFromCivil(9999, 12, 31) - kEpoch;
constexpr int64_t kMsPerDay = 86400000;

}  // namespace

DateTime EncodeDateTime(const DateTimeParts& p) {
    int64_t days =
        DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
        kEpoch;
    double fraction =
        ((p.hour * 60.0 + p.minute) * 60.0 + p.second + p.millisecond / 1000.0) / 86400.0;
    // The time moves a negative value away from zero: 28 December 1899 at 18:00 is day -2 and
    // becomes -2.75.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

DateTimeParts DecodeDateTime(DateTime value) {
    if (!std::isfinite(value)) value = 0;
    double whole = std::trunc(value);
    int64_t days = static_cast<int64_t>(std::clamp<double>(whole, kFirstDay, kLastDay));
    int64_t ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    // A clamped value loses its time of day, which belonged to a day outside the range.
    if (days != static_cast<int64_t>(whole)) ms = 0;
    if (ms >= kMsPerDay) {
        // Rounding reached the next midnight: the next day for positive values, the day
        // nearer to the epoch for negative ones.
        ms = 0;
        days += value >= 0 ? 1 : -1;
        if (days > kLastDay) {
            days = kLastDay;
            ms = kMsPerDay - 1;
        }
    }
    DateTimeParts p;
    CivilFromDays(days + kEpoch, p.year, p.month, p.day);
    p.millisecond = static_cast<int>(ms % 1000);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.hour = static_cast<int>(ms / 3600000);
    return p;
}

std::string DateTimeToValueText(DateTime value) {
    char buffer[64];
    // For a five-digit day count, 15 digits leave ten decimals, steps of about 9 microseconds,
    // well below the millisecond that decoding rounds to.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::optional<DateTime> ValueTextToDateTime(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty() || text.size() > 64) return std::nullopt;
    std::string number(text);
    for (char& c : number) {
        if (c == ',') c = '.';
    }
    const char* first = number.data();
    const char* last = first + number.size();
    // from_chars accepts no leading "+", so it is skipped here; "+-5" keeps its plus and is
    // refused instead of reading as -5.
    if (*first == '+' && first + 1 != last && first[1] != '-') ++first;
    double value = 0;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be used up: "1.234,5" has become "1.234.5" by now and is refused at the
    // second point.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace common
