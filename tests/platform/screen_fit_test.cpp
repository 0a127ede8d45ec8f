#include "platform/screen_fit.h"

#include <gtest/gtest.h>

namespace {

// What a stored window becomes: wholly on one screen, moved the least way, shrunk only where
// larger than that screen.
TEST(ScreenFit, TheWholeFrameLandsOnOneScreen) {
    const QList<QRect> one = {QRect(0, 0, 1024, 768)};
    // Two screens side by side, the right one smaller and lower, and a panel on the left one.
    const QList<QRect> two = {QRect(0, 24, 1280, 1000), QRect(1280, 200, 800, 600)};
    struct Case {
        const char* what;
        QList<QRect> screens;
        QRect stored;
        QSize least;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", one, {100, 50, 400, 300}, {}, {100, 50, 400, 300}},
        {"past the bottom right corner", one, {1100, 700, 400, 300}, {}, {624, 468, 400, 300}},
        {"above and left of the screen", one, {-500, -40, 130, 100}, {}, {0, 0, 130, 100}},
        {"far away negative", one, {-30000, -30000, 130, 100}, {}, {0, 0, 130, 100}},
        {"too large", one, {50, 50, 5000, 4000}, {}, {0, 0, 1024, 768}},
        {"too large one way", one, {900, 10, 300, 2000}, {}, {724, 0, 300, 768}},
        {"the least size wins over a small screen",
         one,
         {10, 10, 100, 100},
         {1100, 50},
         {0, 10, 1100, 100}},
        {"below the panel", two, {10, 0, 200, 100}, {}, {10, 24, 200, 100}},
        {"mostly on the right screen", two, {1900, 100, 400, 300}, {}, {1680, 200, 400, 300}},
        {"between the screens goes to the one it covers more",
         two,
         {1200, 300, 200, 100},
         {},
         {1280, 300, 200, 100}},
        {"off both goes to the nearest", two, {2500, 700, 100, 100}, {}, {1980, 700, 100, 100}},
        {"below the small screen goes to the nearer",
         two,
         {1300, 900, 100, 100},
         {},
         {1180, 900, 100, 100}},
        {"no screens leaves it", {}, {-10, -10, 5, 5}, {}, {-10, -10, 5, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FitOnScreens(c.stored, c.screens, c.least), c.expected) << c.what;
    }
}

}  // namespace
