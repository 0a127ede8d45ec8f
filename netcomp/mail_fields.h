// The check that keeps typed mail fields out of the protocol: a sender, recipient or subject
// holding a line break could add header lines or whole commands to what the client sends, and
// an address holding ">" or a blank could add parameters to MAIL FROM or RCPT TO.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netcomp {

// True when the text holds a byte below 0x20 or 0x7F: a line break, a tab, a style code...
bool HasControlCharacter(std::string_view text);

// What is sent for one message: the envelope and the header texts as typed.
struct MailFields {
    std::string fromName;                 // the envelope sender
    std::vector<std::string> recipients;  // the envelope recipients
    std::string hdrFrom, hdrTo, hdrSubject;
};

// The message that refuses the first field that may not be sent, or an empty text when every
// field may be sent: a control character anywhere, and an address that is not in the address
// form alone (no "<", ">" or blanks) or not ASCII (a server need not take anything else). An
// empty recipient passes: the server refuses it.
std::string RefusedMailField(const MailFields& fields);

}  // namespace netcomp
