// Date-time values as documents store them: a day count from 30 December 1899 with the time
// of day as its fraction, and the decimal text that records hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

using DateTime = double;

// A calendar date and time of day, without time zone.
struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTimeParts&) const = default;
};

// Days before 30 December 1899 count down from 0 while their time of day still counts up
// (-1.25 is 29 December 1899 at 06:00), as stored values have always been read.
DateTime EncodeDateTime(const DateTimeParts& parts);
// Rounded to the millisecond. Values beyond the years 1 to 9999 are clamped to them.
DateTimeParts DecodeDateTime(DateTime value);

// The stored text: up to 15 significant digits, "." as decimal separator, no thousands
// separators and no exponent for dates (36526.5 is 1 January 2000 at noon).
std::string DateTimeToValueText(DateTime value);
// Reads "." or "," as the decimal separator, with blanks around the number allowed, so
// records written where the separator was "," still read. Nothing for any other text,
// including infinities and not-a-number.
std::optional<DateTime> ValueTextToDateTime(std::string_view text);

}  // namespace common
