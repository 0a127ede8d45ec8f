/*
 * Looks through typed mail fields and returns the first objection as a sentence, or an empty text.
 * RefusedMailField takes the sender first, then the recipients, then the subject. Addresses go
 * through RefusedAddresses, while the subject has to pass the control-character test alone, so it
 * may hold blanks and UTF-8.
 */
#include "netcomp/mail_fields.h"

#include <algorithm>

namespace netcomp {

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed, and
        // would count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

namespace {

bool NotAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool NotAddressForm(std::string_view text) {
    return text.find_first_of("<> ") != std::string_view::npos;
}

// The message for the first fault of one party's addresses, or an empty text.
std::string RefusedAddresses(const std::vector<std::string_view>& addresses,
                             const std::string& whose) {
    // One fault is tried on all addresses before the next fault, so a control character in the
    // last address is reported ahead of a blank in the first.
    auto any = [&](bool (*fault)(std::string_view)) {
        return std::any_of(addresses.begin(), addresses.end(), fault);
    };
    if (any([](std::string_view a) { return HasControlCharacter(a); })) {
        return whose + " must not contain line breaks or other control characters.";
    }
    if (any(NotAddressForm)) {
        return whose + " must be a plain address, without \"<\", \">\" or blanks.";
    }
    if (any(NotAscii)) return whose + " must be written in ASCII characters only.";
    return {};
}

}  // namespace

std::string RefusedMailField(const MailFields& fields) {
    std::string refused =
        RefusedAddresses({fields.fromName, fields.hdrFrom}, "The sender's address");
    if (!refused.empty()) return refused;
    std::vector<std::string_view> recipients(fields.recipients.begin(), fields.recipients.end());
    // The To header lists them again, separated by commas.
    recipients.push_back(fields.hdrTo);
    // The To text is held to the address rules too: "a,b" passes, "a, b" is refused for its blank.
    refused = RefusedAddresses(recipients, "A recipient's address");
    if (!refused.empty()) return refused;
    if (HasControlCharacter(fields.hdrSubject)) {
        return "The subject must not contain line breaks or other control characters.";
    }
    return {};
}

}  // namespace netcomp
