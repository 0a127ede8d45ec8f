#include "organizer/editor/hot_spot_link.h"

#include <QByteArray>
#include <string_view>

#include "common/ascii_case.h"
#include "desktop/url_scanner.h"

namespace {

constexpr int kWwwContext = desktop::kFirstLinkContext + 1;
constexpr int kAddressContext = desktop::kFirstLinkContext + 3;
constexpr int kFtpContext = desktop::kFirstLinkContext + 7;
constexpr int kFileContext = desktop::kFirstLinkContext + 15;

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
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || kEscaped.find(c) != std::string_view::npos) {
            link += '%';
            link += kHex[byte >> 4];
            link += kHex[byte & 0x0F];
        } else {
            link += c;
        }
    }
    return link;
}
