#include "netcomp/mail_fields.h"

#include <algorithm>

namespace netcomp {

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string RefusedMailField(const MailFields& fields) {
    if (HasControlCharacter(fields.fromName) || HasControlCharacter(fields.hdrFrom)) {
        return "The sender's address must not contain line breaks or other control characters.";
    }
    const bool badRecipient =
        std::any_of(fields.recipients.begin(), fields.recipients.end(),
                    [](const std::string& address) { return HasControlCharacter(address); });
    if (badRecipient || HasControlCharacter(fields.hdrTo)) {
        return "A recipient's address must not contain line breaks or other control characters.";
    }
    if (HasControlCharacter(fields.hdrSubject)) {
        return "The subject must not contain line breaks or other control characters.";
    }
    return {};
}

}  // namespace netcomp
