// What the waiting components need from the program: the notice loop, the clock of their
// count-downs and the pump hook.
#pragma once

#include <functional>

#include "netcomp/clock.h"
#include "netcomp/reactor.h"

namespace netcomp {

struct WaitEnv {
    Reactor& reactor;
    const MonotonicClock& clock;
    // Called on every pass of a wait. It must run the reactor (Reactor::RunOnce, which may
    // block for a few milliseconds so that a wait does not spin) and may process the
    // program's other pending events, but never user input: no handler may run inside
    // another, and a click must not start a second operation on a waiting component.
    std::function<void()> pump;
};

}  // namespace netcomp
