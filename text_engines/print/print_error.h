// A print job that could not be started or finished; the message says so to the user.
#pragma once

#include <stdexcept>

namespace text_engines {

class PrintError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Said instead of printing when the system knows no printer.
inline const char* NoPrinterMessage() {
    return "No printer is installed.";
}

}  // namespace text_engines
