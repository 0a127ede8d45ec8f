// Failures of the spelling check: a dictionary that is missing, cannot be read or cannot be
// written. The text being checked is never changed by one.
#pragma once

#include <stdexcept>
#include <string>

namespace text_engines {

class SpellingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace text_engines
