#include "desktop/url_scanner.h"

#include <algorithm>

namespace desktop {
namespace {

char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
}

bool PrefixAt(QStringView text, int pos, std::string_view prefix) {
    if (pos + static_cast<int>(prefix.size()) > text.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (UpperAscii(text[pos + static_cast<int>(k)].unicode()) !=
            static_cast<char16_t>(prefix[k])) {
            return false;
        }
    }
    return true;
}

// Where the excluded spans lie relative to a position, looked up as the scan moves right.
class Exclusions {
  public:
    explicit Exclusions(const std::vector<TextSpan>& spans) : spans_(spans) {}

    // Moves past the spans that end at or before pos.
    void Advance(int pos) {
        while (next_ < spans_.size() && spans_[next_].start + spans_[next_].length <= pos) {
            limitLeft_ = spans_[next_].start + spans_[next_].length;
            ++next_;
        }
    }
    // The end of the span that holds pos, or -1 (after Advance(pos)).
    int EndOfSpanAt(int pos) const {
        if (next_ < spans_.size() && spans_[next_].start <= pos) {
            return spans_[next_].start + spans_[next_].length;
        }
        return -1;
    }
    // The first position at or after pos where a span begins, or `otherwise`.
    int NextStart(int otherwise) const {
        return next_ < spans_.size() ? std::min(spans_[next_].start, otherwise) : otherwise;
    }
    // The end of the last span that ended before the present position (0 when none).
    int LimitLeft() const { return limitLeft_; }

  private:
    const std::vector<TextSpan>& spans_;
    std::size_t next_ = 0;
    int limitLeft_ = 0;
};

}  // namespace

bool IsLinkDelimiter(char16_t c) {
    return c == u'\t' || c == u' ' || c == u'<' || c == u'>';
}

std::vector<FoundLink> ScanLinks(QStringView text, const std::vector<TextSpan>& excluded) {
    std::vector<FoundLink> links;
    const int n = static_cast<int>(text.size());
    Exclusions exclusions(excluded);
    int pos = 0;
    while (pos < n) {
        exclusions.Advance(pos);
        if (int end = exclusions.EndOfSpanAt(pos); end >= 0) {
            pos = end;
            continue;
        }
        // A link stops where the next excluded span begins, as it stops at a delimiter.
        const int stopLimit = exclusions.NextStart(n);
        const bool atWordStart = pos == 0 || IsLinkDelimiter(text[pos - 1].unicode());
        bool found = false;
        for (std::size_t i = 0; i < URLPrefixTable.size() && !found; ++i) {
            const TURLPrefix& entry = URLPrefixTable[i];
            const int afterPrefix = pos + static_cast<int>(entry.prefix.size());
            if (entry.delimited != atWordStart) continue;
            if (!PrefixAt(text, pos, entry.prefix)) continue;
            if (afterPrefix >= stopLimit || IsLinkDelimiter(text[afterPrefix].unicode())) continue;
            int start = pos;
            if (!entry.delimited) {
                // An address found by its "@" begins with the word that holds it.
                const int limit = std::max(
                    exclusions.LimitLeft(),
                    links.empty() ? 0 : links.back().span.start + links.back().span.length);
                while (start > limit && !IsLinkDelimiter(text[start - 1].unicode())) --start;
            }
            int end = afterPrefix;
            while (end < stopLimit && !IsLinkDelimiter(text[end].unicode())) ++end;
            const int index = static_cast<int>(i);
            links.push_back(
                {{start, end - start}, index, kFirstLinkContext + index, entry.linkClass});
            pos = end;
            found = true;
        }
        if (!found) ++pos;
    }
    return links;
}

}  // namespace desktop
