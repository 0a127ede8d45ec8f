// ERASError: a failure reported by the remote-access library, with its error number.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace netcomp {

class ERASError : public std::runtime_error {
  public:
    ERASError(std::int32_t code, const std::string& message)
        : std::runtime_error(message), errorCode_(code) {}
    std::int32_t ErrorCode() const { return errorCode_; }

  private:
    std::int32_t errorCode_;
};

}  // namespace netcomp
