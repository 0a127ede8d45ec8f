// The exceptions of the network components. Each carries only the message the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace netcomp {

// A failed socket call or a failed precondition of a socket.
class ESocketError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A wait ran out of time; always "Operation timed out".
class ETimedOutError : public std::runtime_error {
  public:
    ETimedOutError();
};

// A wait was ended by a cancel request; always "Operation has been canceled".
class ECanceledError : public std::runtime_error {
  public:
    ECanceledError();
};

// The Winsock library or one of its functions is missing.
class EWinsockDLLError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace netcomp
