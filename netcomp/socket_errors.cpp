/*
 * Gives the two fixed-message exceptions their wording from the shared error texts when
 * constructed.
 */
#include "netcomp/socket_errors.h"

#include "netcomp/error_texts.h"

namespace netcomp {

ETimedOutError::ETimedOutError() : std::runtime_error(*ErrorText(kTextTimedOut)) {}

ECanceledError::ECanceledError() : std::runtime_error(*ErrorText(kTextCanceled)) {}

}  // namespace netcomp
