// The count-down that every wait polls.
#include "netcomp/time_counter.h"

#include <gtest/gtest.h>

#include "net_test_support.h"

namespace netcomp::test {
namespace {

TEST(TimeCounterTest, ExpiresAtTheLimitsTickAndKeepsFalling) {
    ManualClock clock;
    TTimeCounter counter(clock);
    EXPECT_EQ(counter.Limit(), 60);
    counter.SetLimit(3);
    counter.Start();
    // With a limit of 3 the count loses one for each full second. At 2999 ms two ticks have
    // passed, so 3 - 2 = 1 is left; the next millisecond completes the third tick and brings the
    // count to 0, which is expired.
    clock.Advance(2999ms);
    counter.Poll();
    EXPECT_EQ(counter.Remaining(), 1);
    EXPECT_FALSE(counter.Expired());
    clock.Advance(1ms);
    counter.Poll();
    EXPECT_TRUE(counter.Expired());
    // Expiry does not stop the count: five seconds after Start it stands at 3 - 5 = -2.
    clock.Advance(2000ms);
    counter.Poll();
    EXPECT_EQ(counter.Remaining(), -2);
    counter.Stop();
    clock.Advance(5000ms);
    counter.Poll();
    EXPECT_EQ(counter.Remaining(), -2);  // stopped: no ticks, values kept
    EXPECT_TRUE(counter.Expired());
}

TEST(TimeCounterTest, StartGivesTheFullLimitAgain) {
    ManualClock clock;
    TTimeCounter counter(clock);
    counter.SetLimit(2);
    counter.Start();
    clock.Advance(2000ms);
    counter.Poll();
    ASSERT_TRUE(counter.Expired());
    counter.Start();
    EXPECT_FALSE(counter.Expired());
    EXPECT_EQ(counter.Remaining(), 2);
    // One tick of the two has gone at 1500 ms. Had the count resumed at 1, the 1000 ms below would
    // take it to 0; from the limit of 2 it ends at 1.
    clock.Advance(1500ms);
    counter.Poll();
    counter.Stop();
    counter.Start();  // from the limit, not from what was left
    clock.Advance(1000ms);
    counter.Poll();
    EXPECT_EQ(counter.Remaining(), 1);
    EXPECT_FALSE(counter.Expired());
}

TEST(TimeCounterTest, LimitOfZeroOrLessExpiresAtTheFirstTick) {
    for (int limit : {0, -5}) {
        ManualClock clock;
        TTimeCounter counter(clock);
        counter.SetLimit(limit);
        counter.Start();
        // A poll before a whole second has passed finds no tick, so even a limit of 0 is not
        // expired at once.
        counter.Poll();
        EXPECT_FALSE(counter.Expired());
        clock.Advance(1000ms);
        counter.Poll();
        EXPECT_TRUE(counter.Expired()) << limit;
    }
}

}  // namespace
}  // namespace netcomp::test
