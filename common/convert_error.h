// The error of a text that does not read as the value it should hold: a date cell, a number
// of a document header, a stored date. Its message quotes the text.
#pragma once

#include <stdexcept>

namespace common {

class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace common
