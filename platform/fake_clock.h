// A clock for tests: it stands still until told to move, and a Sleep moves it at once.
#pragma once

#include "platform/clock.h"

namespace platform {

class FakeClock : public Clock {
  public:
    explicit FakeClock(QDateTime now) : now_(std::move(now)) {}

    QDateTime Now() const override { return now_; }
    std::chrono::milliseconds Elapsed() const override { return elapsed_; }
    void Sleep(std::chrono::milliseconds duration) override {
        slept_ += duration;
        Advance(duration);
    }

    void Set(QDateTime now) { now_ = std::move(now); }
    void Advance(std::chrono::milliseconds duration) {
        now_ = now_.addMSecs(duration.count());
        elapsed_ += duration;
    }
    // The total of all Sleep calls.
    std::chrono::milliseconds Slept() const { return slept_; }

  private:
    QDateTime now_;
    std::chrono::milliseconds elapsed_{0};
    std::chrono::milliseconds slept_{0};
};

}  // namespace platform
