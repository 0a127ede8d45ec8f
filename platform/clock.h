// The time of day and the passing of time, behind an interface so that tests can set them.
#pragma once

#include <QDateTime>
#include <chrono>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // The local date and time.
    virtual QDateTime Now() const = 0;
    // A count that only moves forward (not with the time of day), for measuring waits.
    virtual std::chrono::milliseconds Elapsed() const = 0;
    // Waits without letting events run.
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
  public:
    QDateTime Now() const override;
    std::chrono::milliseconds Elapsed() const override;
    void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace platform
