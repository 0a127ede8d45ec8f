// Raised when a process makes a second single-instance component: one process is one instance.
#pragma once

#include <stdexcept>

namespace desktop {

class TDuplicateError : public std::runtime_error {
  public:
    TDuplicateError()
        : std::runtime_error("You can have only one TApplicata component in a project") {}
};

}  // namespace desktop
