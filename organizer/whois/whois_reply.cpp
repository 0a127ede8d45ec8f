#include "organizer/whois/whois_reply.h"

#include "common/text_decoding.h"
#include "netcomp/nk_whois.h"

namespace {

// A control character that a document of a whois answer keeps: tabs and line ends.
bool Kept(unsigned char byte) {
    return byte == '\t' || byte == '\r' || byte == '\n';
}

}  // namespace

std::string WhoisReplyText(std::string_view reply) {
    const std::string text = common::Utf8FromBytes(reply);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && !Kept(byte)) || byte == 0x7F) continue;
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
        if (byte == 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string WhoisCutText() {
    return "The answer was cut after " + std::to_string(netcomp::TnkWhoIs::kMaxReply) +
           " bytes; the rest was not read.";
}
