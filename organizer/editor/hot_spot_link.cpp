/*
 * Turns hot-spot text into what the desktop opens, and file paths into links that turn back into
 * the same path. CompletedLink chooses by the link's context, and its file case decodes the
 * escapes that FileLinkOf writes, so the two have to be changed together.
 */
#include "organizer/editor/hot_spot_link.h"

#include <QByteArray>
#include <string_view>

#include "common/ascii_case.h"
#include "common/text_decoding.h"
#include "desktop/url_scanner.h"

namespace {

constexpr int kWwwContext = desktop::kFirstLinkContext + 1;
constexpr int kAddressContext = desktop::kFirstLinkContext + 3;
constexpr int kFtpContext = desktop::kFirstLinkContext + 7;
constexpr int kFileContext = desktop::kFirstLinkContext + 15;

// The scheme must be given in lower case, since it is sought in the lowered text.
std::string WithScheme(const std::string& text, const std::string& scheme) {
    if (common::AsciiLowered(text).find(scheme) != std::string::npos) return text;
    return scheme + text;
}

}  // namespace

std::string CompletedLink(int context, const std::string& text) {
    switch (context) {
        case kWwwContext:
            return WithScheme(text, "http://");
        case kAddressContext:
            return WithScheme(text, "mailto:");
        case kFtpContext:
            return WithScheme(text, "ftp://");
        case kFileContext: {
            std::string path = text;
            // Lowered only for the comparison; the loop uses one index for both strings, so they
            // must stay equally long.
            const std::string lower = common::AsciiLowered(text);
            std::string kept;
            for (std::size_t i = 0; i < path.size();) {
                if (lower.compare(i, 7, "file://") == 0) {
                    i += 7;
                } else {
                    kept += path[i++];
                }
            }
            return QByteArray::fromPercentEncoding(QByteArray::fromStdString(kept)).toStdString();
        }
        default:
            return text;
    }
}

std::string FileLinkOf(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kEscaped = "% <>[]#";
    std::string link = "file://";
    // Writes the high half of the byte, then the low: a blank, 0x20, becomes "%20".
    auto escape = [&link](unsigned char byte) {
        link += '%';
        link += kHex[byte >> 4];
        link += kHex[byte & 0x0F];
    };
    for (std::size_t i = 0; i < path.size();) {
        // Unsigned, because a plain char may be negative, which would defeat the 0x80 test and the
        // table index.
        const auto byte = static_cast<unsigned char>(path[i]);
        if (byte >= 0x80) {
            // A letter written in UTF-8 stays readable; a byte that is none is escaped, so
            // that the link holds the name's own bytes rather than a character in their place.
            const std::size_t length = common::Utf8SequenceLengthAt(path, i);
            // Zero means no UTF-8 sequence starts here; just one byte is escaped, and the next is
            // examined afresh.
            if (length == 0) {
                escape(byte);
                ++i;
            } else {
                link.append(path, i, length);
                i += length;
            }
        } else if (byte < 0x20 || byte == 0x7F ||
                   kEscaped.find(path[i]) != std::string_view::npos) {
            escape(byte);
            ++i;
        } else {
            link += path[i++];
        }
    }
    return link;
}
