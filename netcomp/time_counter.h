// TTimeCounter: the seconds count-down that every wait of the components polls. It ticks
// once a second while started, but only when a wait calls Poll, as a timer message would
// only arrive while the wait processes messages.
#pragma once

#include <chrono>
#include <cstdint>

#include "netcomp/clock.h"

namespace netcomp {

class TTimeCounter {
  public:
    explicit TTimeCounter(const MonotonicClock& clock) : clock_(clock) {}

    // Remaining := Limit, Expired := false, ticking from now.
    void Start();
    // Stops ticking; Remaining and Expired keep their values.
    void Stop() { enabled_ = false; }
    // One second gone: Remaining falls by one; Expired once it is 0 or less. Remaining goes on
    // falling below 0 until Stop.
    void Tick();
    // Runs the ticks that have fallen due since the last one.
    void Poll();

    bool Enabled() const { return enabled_; }
    std::int32_t Remaining() const { return remaining_; }
    std::int32_t Limit() const { return limit_; }
    // Owners show it as their TimeOut; no checks, 0 or less expires at the first tick.
    void SetLimit(std::int32_t seconds) { limit_ = seconds; }
    bool Expired() const { return expired_; }
    void SetExpired(bool expired) { expired_ = expired; }

  private:
    const MonotonicClock& clock_;
    bool enabled_ = false;
    std::int32_t remaining_ = 0;
    std::int32_t limit_ = 60;
    bool expired_ = false;
    std::chrono::milliseconds nextTick_{0};
};

}  // namespace netcomp
