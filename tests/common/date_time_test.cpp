/*
 * Checks how a moment held as a day count in a double becomes calendar parts, value text or text
 * in a locale's style, and comes back again. Most tests go round in a circle: parts are encoded,
 * written as text, read and decoded, so a slip in one step shows up as changed parts. Value text
 * is read with either decimal separator, while DateTimeTextFormat is built for one QLocale and its
 * text drops the milliseconds. Both readers answer unreadable text with std::nullopt, so tests
 * check the optional before they use its value.
 */
#include "common/date_time.h"

#include <gtest/gtest.h>

#include "common/date_time_text.h"

namespace common {
namespace {

// Each pair is checked in both directions, so the parts must name the value exactly, not just
// round to it.
struct DayCase {
    double value;
    DateTimeParts parts;
};

class DayCountTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayCountTest, EncodesAndDecodes) {
    EXPECT_EQ(DecodeDateTime(GetParam().value), GetParam().parts);
    EXPECT_DOUBLE_EQ(EncodeDateTime(GetParam().parts), GetParam().value);
}

// Whole days count from 30 December 1899, and the fraction is the time of day: .75 is 18:00. In
// -1.25 the whole part -1 gives 29 December and .25 gives 06:00; rounding down to -2 first would
// give 18:00 on 28 December.
INSTANTIATE_TEST_SUITE_P(Values, DayCountTest,
                         ::testing::Values(DayCase{0, {1899, 12, 30, 0, 0, 0, 0}},
                                           DayCase{2, {1900, 1, 1, 0, 0, 0, 0}},
                                           DayCase{36526.5, {2000, 1, 1, 12, 0, 0, 0}},
                                           DayCase{45351.75, {2024, 2, 29, 18, 0, 0, 0}},
                                           // Before the epoch the time of day still counts forward.
                                           DayCase{-1.25, {1899, 12, 29, 6, 0, 0, 0}}));

// The value lies about 9 microseconds before midnight, which rounds to 24:00:00.000. The carry has
// to reach the date, or the parts would hold hour 24 or fall back to the start of 1 January.
TEST(DayCountTest, ValueRoundingToNextMidnightGivesTheNextDay) {
    EXPECT_EQ(DecodeDateTime(36526.9999999999), (DateTimeParts{2000, 1, 2, 0, 0, 0, 0}));
}

struct TextCase {
    const char* text;
    std::optional<double> value;
};

class ValueTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, Reads) {
    EXPECT_EQ(ValueTextToDateTime(GetParam().text), GetParam().value);
}

// Blank text means no value, not day 0. The last three cases are spellings that number parsers may
// accept, or that overflow a double; none may come out as a date.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueTextTest,
    ::testing::Values(TextCase{"36526.5", 36526.5}, TextCase{"36526,5", 36526.5},  // "," separator
                      TextCase{" 36526 ", 36526.0}, TextCase{"-1.25", -1.25},
                      TextCase{"", std::nullopt}, TextCase{" ", std::nullopt},
                      TextCase{"abc", std::nullopt}, TextCase{"1.2.3", std::nullopt},
                      TextCase{"12 34", std::nullopt}, TextCase{"nan", std::nullopt},
                      TextCase{"inf", std::nullopt}, TextCase{"1e999", std::nullopt}));

TEST(ValueTextTest, WritesDotAndAtMostFifteenDigits) {
    EXPECT_EQ(DateTimeToValueText(36526.5), "36526.5");
    EXPECT_EQ(DateTimeToValueText(36526), "36526");
    // Five digits before the dot leave ten after it, so the remaining decimals are rounded away.
    EXPECT_EQ(DateTimeToValueText(45000.1234567891234), "45000.1234567891");
}

TEST(ValueTextTest, StoredSecondsSurviveTheText) {
    // Fifteen digits are just enough. The year 9999 has seven-digit day counts, which leaves eight
    // decimals: one step is 0.864 ms, so the rounding error stays below half a millisecond and
    // decoding still finds the same second.
    for (DateTimeParts parts :
         {DateTimeParts{2026, 12, 17, 23, 59, 59, 0}, DateTimeParts{1999, 1, 1, 0, 0, 1, 0},
          DateTimeParts{2038, 1, 19, 3, 14, 7, 0}, DateTimeParts{9999, 12, 31, 12, 34, 56, 0}}) {
        auto back = ValueTextToDateTime(DateTimeToValueText(EncodeDateTime(parts)));
        ASSERT_TRUE(back);
        EXPECT_EQ(DecodeDateTime(*back), parts);
        // A text written where "," was the separator reads the same.
        std::string comma = DateTimeToValueText(EncodeDateTime(parts));
        for (char& c : comma) c = c == '.' ? ',' : c;
        EXPECT_EQ(ValueTextToDateTime(comma), back);
    }
}

// ---- shown text ---------------------------------------------------------------------------

TEST(DateTimeTextTest, UsEnglishShowsFourDigitYearsAndNoTimeZone) {
    DateTimeTextFormat format(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(format.Format(EncodeDateTime({2024, 3, 5, 14, 7, 9, 0})), "3/5/2024 2:07:09 PM");
    // At midnight the time is left out, so Parse must also accept a bare date.
    EXPECT_EQ(format.Format(EncodeDateTime({2024, 3, 5, 0, 0, 0, 0})), "3/5/2024");
}

TEST(DateTimeTextTest, GermanShowsFourDigitYears) {
    DateTimeTextFormat format(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(format.Format(EncodeDateTime({2024, 3, 5, 14, 7, 9, 0})), "05.03.2024 14:07:09");
}

TEST(DateTimeTextTest, ShownTextReadsBackToTheSecond) {
    for (QLocale locale :
         {QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        DateTimeTextFormat format(locale);
        for (DateTimeParts parts :
             {DateTimeParts{2024, 3, 5, 14, 7, 9, 0}, DateTimeParts{2001, 12, 31, 0, 0, 0, 0},
              DateTimeParts{2026, 1, 1, 0, 0, 1, 0}}) {
            std::string text = format.Format(EncodeDateTime(parts));
            auto back = format.Parse(text);
            ASSERT_TRUE(back) << text;
            EXPECT_EQ(DecodeDateTime(*back), parts) << text;
        }
    }
}

TEST(DateTimeTextTest, MillisecondsAreNotShown) {
    DateTimeTextFormat format(QLocale(QLocale::English, QLocale::UnitedStates));
    // The milliseconds are cut off, not rounded: 999 of them still show second 09, not 10.
    EXPECT_EQ(format.Format(EncodeDateTime({2024, 3, 5, 14, 7, 9, 999})), "3/5/2024 2:07:09 PM");
}

// What lists sort by and saving stores: the value of the shown text, without the text.
TEST(DateTimeTextTest, ShownValueIsWhatTheShownTextReadsBackAs) {
    for (QLocale locale :
         {QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Japanese, QLocale::Japan)}) {
        DateTimeTextFormat format(locale);
        // The edges are a last second that must not round into the next day, 400 ms past midnight,
        // which reads back as plain midnight, and values before day 0, where the fraction still
        // counts forward.
        for (DateTime value : {EncodeDateTime({2024, 3, 5, 14, 7, 9, 999}),
                               EncodeDateTime({2001, 12, 31, 0, 0, 0, 0}),
                               EncodeDateTime({2001, 12, 31, 0, 0, 0, 400}),
                               EncodeDateTime({2026, 1, 1, 23, 59, 59, 999}), 45000.123456789,
                               -1.25, -700.9999, 0.0}) {
            const std::string text = format.Format(value);
            ASSERT_TRUE(format.Parse(text)) << text;
            // The doubles are compared exactly, so Shown has to end in the same encoding that
            // Parse uses.
            EXPECT_EQ(format.Shown(value), *format.Parse(text)) << text;
            EXPECT_EQ(format.Shown(value), *format.Parse(format.FormatWithTime(value))) << text;
        }
    }
}

TEST(DateTimeTextTest, OtherTextDoesNotRead) {
    DateTimeTextFormat format(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(format.Parse(""), std::nullopt);
    EXPECT_EQ(format.Parse(" "), std::nullopt);
    // Value text is refused here: the two text forms have separate readers, and one cannot stand
    // in for the other.
    EXPECT_EQ(format.Parse("36526.5"), std::nullopt);
    EXPECT_EQ(format.Parse("2/30/2024"), std::nullopt);
    EXPECT_EQ(format.Parse("3/5/2024 25:00:00 PM"), std::nullopt);
}

}  // namespace
}  // namespace common
