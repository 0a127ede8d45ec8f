/*
 * Reads the steady clock, which setting the system time does not move.
 */
#include "netcomp/clock.h"

namespace netcomp {

std::chrono::milliseconds SteadyClock::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace netcomp
