// The texts that the network components show for error numbers: the Winsock errors under
// their own numbers and the components' own messages from 57000 on.
#pragma once

#include <optional>
#include <string>

namespace netcomp {

// The components' own message numbers.
enum ComponentText : int {
    kTextTimedOut = 57000,
    kTextCanceled = 57001,
    kTextServerRequired = 57002,
    kTextInvalidVersion = 57003,
    kTextCannotResolve = 57004,
    kTextServiceRequired = 57005,
    kTextProxyPortRequired = 57006,
    kTextInvalidUrl = 57007,
    kTextConnectFirst = 57008,
    kTextServerBusy = 57009,
    kTextFunctionNotFound = 57010,  // holds one %s for the function's name
    kTextNotLoaded = 57011,
    kTextWinsockNotFound = 57012,
    kTextInvalidReply = 57014,
    kTextControlCharacter = 57022,
    kTextNoRecipients = 57023,
};

// The text under the number, or nothing when the table has none.
std::optional<std::string> ErrorText(int code);

// The text under the number, or "Error #" and the number when the table has none.
std::string ErrorTextOrNumber(int code);

}  // namespace netcomp
