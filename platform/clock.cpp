/*
 * Reads the time of day from Qt's local clock and measures waits on the steady clock, which
 * setting the system time does not move.
 */
#include "platform/clock.h"

#include <thread>

namespace platform {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

std::chrono::milliseconds SystemClock::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace platform
