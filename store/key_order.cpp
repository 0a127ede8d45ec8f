#include "store/key_order.h"

#include <unicode/coleitr.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/tblcoll.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/uset.h>
#include <unicode/usetiter.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace store {

namespace {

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

namespace {

// rank[byte]: 0 for a byte whose character the collation does not weigh on its own, else
// 1 + the rank of the character's primary weight among those of the other such characters.
using PrimaryRanks = std::array<uint8_t, 256>;

// Marks every ASCII character that can take part in one of the set's sequences within a key
// made only of ASCII characters: the single characters, and those of every sequence made
// only of ASCII characters (one holding another character never matches inside such a key).
void MarkAsciiOf(const icu::UnicodeSet& set, std::array<bool, 128>& out) {
    icu::UnicodeSetIterator it(set);
    while (it.next()) {
        if (it.isString()) {
            const icu::UnicodeString& text = it.getString();
            bool ascii = true;
            for (int32_t i = 0; i < text.length() && ascii; ++i) ascii = text.charAt(i) < 0x80;
            if (!ascii) continue;
            for (int32_t i = 0; i < text.length(); ++i) out[text.charAt(i)] = true;
        } else if (it.getCodepoint() < 0x80) {
            out[static_cast<std::size_t>(it.getCodepoint())] = true;
        }
    }
}

// The printable ASCII characters for which the order of two keys made of them follows from
// their primary weights one by one: each is one collation element with a primary weight of
// its own, takes part in no contraction, prefix or expansion that can match within such keys,
// and the collation neither reads digits as numbers nor passes over punctuation. Where anything
// here is not so, the character is left out (and keys holding it go to the collator).
PrimaryRanks RanksOf(const icu::Collator& coll) {
    PrimaryRanks ranks{};
    const auto* rules = dynamic_cast<const icu::RuleBasedCollator*>(&coll);
    if (rules == nullptr) return ranks;
    UErrorCode status = U_ZERO_ERROR;
    const bool numeric = coll.getAttribute(UCOL_NUMERIC_COLLATION, status) == UCOL_ON;
    const bool shifted = coll.getAttribute(UCOL_ALTERNATE_HANDLING, status) == UCOL_SHIFTED;
    if (U_FAILURE(status) || numeric || shifted) return ranks;

    std::array<bool, 128> excluded{};
    icu::UnicodeSet contractions;
    icu::UnicodeSet expansions;
    ucol_getContractionsAndExpansions(rules->toUCollator(), contractions.toUSet(),
                                      expansions.toUSet(), true, &status);
    if (U_FAILURE(status)) return ranks;
    MarkAsciiOf(contractions, excluded);
    MarkAsciiOf(expansions, excluded);

    std::vector<char16_t> weighed;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        if (excluded[c]) continue;
        std::unique_ptr<icu::CollationElementIterator> it(
            rules->createCollationElementIterator(icu::UnicodeString(c)));
        if (!it) continue;
        status = U_ZERO_ERROR;
        const int32_t first = it->next(status);
        const int32_t second = it->next(status);
        if (U_FAILURE(status) || first == icu::CollationElementIterator::NULLORDER ||
            second != icu::CollationElementIterator::NULLORDER ||
            icu::CollationElementIterator::primaryOrder(first) == 0) {
            continue;
        }
        weighed.push_back(c);
    }

    // Ranked by the collation itself at primary strength, so that any reordering of groups
    // that it applies is followed.
    std::unique_ptr<icu::Collator> primary(coll.clone());
    if (!primary) return ranks;
    primary->setStrength(icu::Collator::PRIMARY);
    auto cmp = [&primary](char16_t x, char16_t y) {
        UErrorCode st = U_ZERO_ERROR;
        return primary->compare(icu::UnicodeString(x), icu::UnicodeString(y), st);
    };
    std::sort(weighed.begin(), weighed.end(),
              [&cmp](char16_t x, char16_t y) { return cmp(x, y) == UCOL_LESS; });
    uint8_t rank = 0;
    for (std::size_t i = 0; i < weighed.size(); ++i) {
        if (i == 0 || cmp(weighed[i - 1], weighed[i]) != UCOL_EQUAL) ++rank;
        ranks[weighed[i]] = rank;
    }
    return ranks;
}

}  // namespace

struct KeyCollation::Parts {
    std::unique_ptr<icu::Collator> insensitive;  // secondary strength
    std::unique_ptr<icu::Collator> sensitive;    // tertiary strength
    PrimaryRanks ranks;
};

KeyCollation::KeyCollation(const std::string& locale) : parts_(std::make_unique<Parts>()) {
    const icu::Locale loc =
        locale.empty() ? icu::Locale::getRoot() : icu::Locale::createCanonical(locale.c_str());
    parts_->insensitive = MakeCollator(loc, icu::Collator::SECONDARY);
    parts_->sensitive = MakeCollator(loc, icu::Collator::TERTIARY);
    parts_->ranks = RanksOf(*parts_->sensitive);
}

KeyCollation::~KeyCollation() = default;

std::optional<int> KeyCollation::ByteOrder(std::string_view a, std::string_view b) const {
    const PrimaryRanks& ranks = parts_->ranks;
    auto rank = [&ranks](char c) { return ranks[static_cast<unsigned char>(c)]; };
    // Every character of both keys must be one weighed alone.
    auto weighed = [&rank](std::string_view key) {
        return std::all_of(key.begin(), key.end(), [&rank](char c) { return rank(c) != 0; });
    };
    if (!weighed(a) || !weighed(b)) return std::nullopt;
    auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    for (; x != a.end() && y != b.end(); ++x, ++y) {
        if (rank(*x) != rank(*y)) return rank(*x) < rank(*y) ? -1 : 1;
    }
    // Equal weights up to the end of the shorter key: the shorter sorts first. Keys of equal
    // weights throughout differ at most in case, which the collator decides.
    if (a.size() == b.size()) return std::nullopt;
    return a.size() < b.size() ? -1 : 1;
}

int KeyCollation::CompareByCollator(std::string_view a, std::string_view b,
                                    bool caseSensitive) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Collator& coll = caseSensitive ? *parts_->sensitive : *parts_->insensitive;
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

int KeyCollation::Compare(std::string_view a, std::string_view b, bool caseSensitive) const {
    if (const std::optional<int> r = ByteOrder(a, b)) return *r;
    return CompareByCollator(a, b, caseSensitive);
}

int CompareKeys(std::string_view a, std::string_view b, bool caseSensitive) {
    // Made once per process: the locale does not change while a program runs, and making a
    // collator costs far more than a comparison.
    static const KeyCollation user(CollationLocaleFromEnvironment());
    return user.Compare(a, b, caseSensitive);
}

}  // namespace store
