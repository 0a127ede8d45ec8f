/*
 * Counts whole seconds down from the limit, driven only by calls to Poll.
 */
#include "netcomp/time_counter.h"

namespace netcomp {

namespace {
constexpr std::chrono::milliseconds kInterval{1000};
}

void TTimeCounter::Start() {
    remaining_ = limit_;
    expired_ = false;
    enabled_ = true;
    nextTick_ = clock_.Elapsed() + kInterval;
}

void TTimeCounter::Tick() {
    --remaining_;
    if (remaining_ <= 0) expired_ = true;
}

void TTimeCounter::Poll() {
    const auto now = clock_.Elapsed();
    while (enabled_ && now >= nextTick_) {
        Tick();
        // Steps from the due time, not from now, so a late Poll catches up: 3.5 seconds after
        // Start it runs three ticks.
        nextTick_ += kInterval;
    }
}

}  // namespace netcomp
