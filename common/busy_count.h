// How many database operations are running now. Events that arrive while one runs (a timer
// tick, a close of the window) must not start a second one inside it: they look here, skip
// or wait, and what waits runs once the last operation has ended.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace common {

class BusyCount {
  public:
    bool Busy() const { return depth_ > 0; }

    void Enter() { ++depth_; }
    // The last one out runs what waited for it, in the order it was asked.
    void Leave() {
        if (depth_ > 0) --depth_;
        while (depth_ == 0 && !waiting_.empty()) {
            std::function<void()> next = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            next();
        }
    }

    // Runs now when nothing is busy, else once the running operation has ended (as its
    // scope closes, so the action must not throw: a window posts itself an event there).
    void WhenIdle(std::function<void()> action) {
        if (!Busy()) {
            action();
            return;
        }
        waiting_.push_back(std::move(action));
    }

  private:
    int depth_ = 0;
    std::vector<std::function<void()>> waiting_;
};

// Holds the count for the life of a scope, on every way out of it.
class BusyScope {
  public:
    explicit BusyScope(BusyCount* count) : count_(count) {
        if (count_ != nullptr) count_->Enter();
    }
    ~BusyScope() {
        if (count_ != nullptr) count_->Leave();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    BusyCount* count_;
};

}  // namespace common
