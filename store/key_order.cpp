#include "store/key_order.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>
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
    const UCollationResult r =
        coll.compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                         icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    if (caseSensitive) return Sign(a.compare(b));
    return Sign(FoldCase(a).compare(FoldCase(b)));
}

}  // namespace store
