// Runs a step when a scope is left by any way, a thrown error included: the reset of a flag
// that must never stay set after the work it marks.
#pragma once

#include <utility>

namespace common {

template <class Step>
class ScopeExit {
  public:
    explicit ScopeExit(Step step) : step_(std::move(step)) {}
    ~ScopeExit() { step_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    Step step_;
};

}  // namespace common
