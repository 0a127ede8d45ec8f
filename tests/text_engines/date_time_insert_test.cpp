#include "text_engines/date_time_insert.h"

#include <gtest/gtest.h>

namespace text_engines {
namespace {

struct InsertCase {
    DateTimeInsert kind;
    QTime time;
    const char* expected;
};

// The texts the user's formats give, shown for US English: four-digit years, seconds, no
// time zone, and the time even at midnight.
TEST(DateTimeInsertTest, TextsInTheUsersFormats) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const InsertCase cases[] = {
        {DateTimeInsert::kDate, QTime(14, 5, 9), "3/7/2024"},
        {DateTimeInsert::kTime, QTime(14, 5, 9), "2:05:09 PM"},
        {DateTimeInsert::kDateAndTime, QTime(14, 5, 9), "3/7/2024 2:05:09 PM"},
        {DateTimeInsert::kDateAndTime, QTime(0, 0), "3/7/2024 12:00:00 AM"},
    };
    for (const auto& c : cases) {
        const QDateTime now(QDate(2024, 3, 7), c.time);
        EXPECT_EQ(DateTimeInsertText(c.kind, now, us).toStdString(), c.expected)
            << static_cast<int>(c.kind);
    }
}

TEST(DateTimeInsertTest, GermanFormats) {
    const QLocale de(QLocale::German, QLocale::Germany);
    const QDateTime now(QDate(2024, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(DateTimeInsertText(DateTimeInsert::kDateAndTime, now, de),
              QStringLiteral("07.03.2024 14:05:09"));
}

}  // namespace
}  // namespace text_engines
