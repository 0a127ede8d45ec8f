// The passing of time for the components' count-downs, behind an interface so that tests can
// move it by hand.
#pragma once

#include <chrono>

namespace netcomp {

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    // Time since an arbitrary start; only ever moves forward.
    virtual std::chrono::milliseconds Elapsed() const = 0;
};

class SteadyClock : public MonotonicClock {
  public:
    std::chrono::milliseconds Elapsed() const override;
};

}  // namespace netcomp
