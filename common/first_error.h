// Runs every step of a sequence even when one of them fails, and keeps the first failure to
// rethrow once the steps that must always run have run (the list refilled, the cursor back).
#pragma once

#include <exception>
#include <utility>

namespace common {

class FirstError {
  public:
    template <class Step>
    void Run(Step&& step) {
        try {
            step();
        } catch (...) {
            if (!error_) error_ = std::current_exception();
        }
    }
    void Rethrow() {
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

  private:
    std::exception_ptr error_;
};

}  // namespace common
