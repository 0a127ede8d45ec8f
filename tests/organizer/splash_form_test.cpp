/*
 * Measures a real splash window for its size, its place and the room its picture and name need,
 * then runs the hold without any window, against a fake clock set to a chosen moment.
 */
#include "organizer/splash_form.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include "platform/fake_clock.h"

namespace {

TEST(SplashFormTest, IsCentredOnItsScreen) {
    TSplashForm splash;
    const QRect screen = splash.screen()->geometry();
    EXPECT_EQ(splash.size(), QSize(254, 127));
    // The halving is in whole pixels: a screen 1920 wide starting at x 0 puts the splash at (1920
    // - 254) / 2 = 833.
    EXPECT_EQ(splash.x(), screen.x() + (screen.width() - 254) / 2);
    EXPECT_EQ(splash.y(), screen.y() + (screen.height() - 127) / 2);
}

// The picture fits the panel whole, and the name fits the picture whole, whatever room the
// font leaves it.
TEST(SplashFormTest, PictureAndNameAreWhole) {
    TSplashForm splash;
    splash.show();
    const auto* picture = splash.findChild<QLabel*>("Image1");
    ASSERT_NE(picture, nullptr);
    const QSize drawn = picture->pixmap().size();
    EXPECT_TRUE(picture->contentsRect().width() >= drawn.width() &&
                picture->contentsRect().height() >= drawn.height())
        << drawn.width() << "x" << drawn.height();
    for (int room : {60, 120, 160}) {
        const QFontMetrics metrics(SplashNameFont(splash.font(), room));
        EXPECT_LE(metrics.horizontalAdvance(kSplashName), room) << room;
        EXPECT_LE(metrics.horizontalAdvance(kSplashSubtitle), room) << room;
    }
}

class SplashHoldTest : public ::testing::TestWithParam<QTime> {};

// The hold lasts its full time whatever the time of day, midnight included.
TEST_P(SplashHoldTest, HoldsFourSecondsAtAnyTimeOfDay) {
    // On the last day of the year, a start at 23:59:58 ends at 00:00:02 in 2025, so the day, month
    // and year all change during the hold.
    platform::FakeClock clock(QDateTime(QDate(2024, 12, 31), GetParam()));
    HoldSplash(clock, TSplashForm::kHold);
    EXPECT_EQ(clock.Slept(), std::chrono::seconds(4));
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, SplashHoldTest,
                         ::testing::Values(QTime(18, 12, 20), QTime(23, 59, 58),
                                           QTime(23, 59, 59, 999)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence no
                             // colons: 18:12:20 becomes At181220000.
                             return "At" + info.param.toString("HHmmsszzz").toStdString();
                         });

}  // namespace
