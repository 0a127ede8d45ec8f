#include "store/key_order.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace store {

namespace {

struct Collators {
    std::unique_ptr<icu::Collator> insensitive;  // secondary strength
    std::unique_ptr<icu::Collator> sensitive;    // tertiary strength
};

std::unique_ptr<icu::Collator> MakeCollator(const icu::Locale& locale,
                                            icu::Collator::ECollationStrength strength) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !c) {
        status = U_ZERO_ERROR;
        c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (!c) throw std::runtime_error("no collation available for key order");
    c->setStrength(strength);
    return c;
}

// Made once per process: the locale does not change while a program runs, and making a
// collator costs far more than a comparison.
const Collators& GetCollators() {
    static const Collators collators = [] {
        const std::string name = CollationLocaleFromEnvironment();
        const icu::Locale locale =
            name.empty() ? icu::Locale::getRoot() : icu::Locale::createCanonical(name.c_str());
        return Collators{MakeCollator(locale, icu::Collator::SECONDARY),
                         MakeCollator(locale, icu::Collator::TERTIARY)};
    }();
    return collators;
}

std::string FoldCase(std::string_view s) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    u.foldCase();
    std::string out;
    u.toUTF8String(out);
    return out;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

bool IsWellFormedUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const auto n = static_cast<int32_t>(s.size());
    int32_t i = 0;
    // Most keys are plain ASCII: eight bytes at a time up to the first that is not.
    for (uint64_t word = 0; i + 8 <= n; i += 8) {
        std::memcpy(&word, p + i, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) break;
    }
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(p, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

// Decodes a key that is not well-formed UTF-8. Each byte outside a well-formed character
// becomes a code unit of its own, a lone low surrogate U+DC80..U+DCFF that no well-formed text
// decodes to, so two different keys never decode alike (a shared U+FFFD for every bad byte
// would make them compare equal).
icu::UnicodeString DecodeKeepingBadBytes(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const auto n = static_cast<int32_t>(s.size());
    icu::UnicodeString out;
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(p, i, n, c);
        if (c < 0) {
            out.append(static_cast<char16_t>(0xDC00 + p[start]));
            i = start + 1;
        } else {
            out.append(c);
        }
    }
    return out;
}

// The order of CompareKeys for keys that are not both well-formed: the same collation and
// tie-break, on texts decoded so that every byte counts. For well-formed keys it gives what
// the UTF-8 path gives (code point order is UTF-8 byte order), so the order stays one order.
int CompareDecoded(std::string_view a, std::string_view b, const icu::Collator& coll,
                   bool caseSensitive) {
    icu::UnicodeString ua = DecodeKeepingBadBytes(a);
    icu::UnicodeString ub = DecodeKeepingBadBytes(b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = coll.compare(ua, ub, status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    if (caseSensitive) return Sign(a.compare(b));
    ua.foldCase();
    ub.foldCase();
    return Sign(ua.compareCodePointOrder(ub));
}

}  // namespace

std::string CollationLocaleFromEnvironment() {
    std::string value;
    for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            value = v;
            break;
        }
    }
    const auto cut = value.find_first_of(".@");
    if (cut != std::string::npos) value.erase(cut);
    if (value == "C" || value == "POSIX") value.clear();
    return value;
}

int CompareKeys(std::string_view a, std::string_view b, bool caseSensitive) {
    const Collators& c = GetCollators();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Collator& coll = caseSensitive ? *c.sensitive : *c.insensitive;
    if (!IsWellFormedUtf8(a) || !IsWellFormedUtf8(b)) {
        return CompareDecoded(a, b, coll, caseSensitive);
    }
    const UCollationResult r =
        coll.compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                         icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    if (caseSensitive) return Sign(a.compare(b));
    return Sign(FoldCase(a).compare(FoldCase(b)));
}

}  // namespace store
