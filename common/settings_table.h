// A window's settings as a table: each row names a key of CV.INI, the member of the window's
// settings struct it goes to (whose initial value is the key's default) and the value's
// limits. Both programs load their rows from one read of the file and write them back in one
// replace, so the keys, defaults and limits are written down once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/ini_document.h"
#include "common/ini_file.h"
#include "common/protected_secret.h"
#include "store/utf8.h"

namespace common {

template <class Settings>
struct SettingRow {
    using Member = std::variant<int Settings::*, bool Settings::*, std::string Settings::*>;

    const char* section;
    const char* key;
    Member member;
    // A number read from the file is brought into least..most; the default is taken as it is.
    int least = std::numeric_limits<int>::min();
    int most = std::numeric_limits<int>::max();
    // A text is cut to this many bytes on a character boundary.
    std::size_t maxBytes = std::string::npos;
    // The text is kept sealed in the file (common/protected_secret.h).
    bool sealed = false;
    // False for a key the window only reads: set by hand in the file, or owned by the other
    // program.
    bool written = true;
};

// Sets every row's member from values; a key that is missing, or not a number where one is
// wanted, leaves the member's default. A sealed text is opened with secrets (without them it
// is taken as stored).
template <class Settings>
void ReadSettingRows(const std::vector<SettingRow<Settings>>& rows, const IniDocument& values,
                     Settings& settings, const SecretProtector* secrets = nullptr) {
    const Settings defaults;
    for (const SettingRow<Settings>& row : rows) {
        std::visit(
            [&](auto member) {
                using Value = std::decay_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    std::string text = values.ReadString(row.section, row.key, defaults.*member);
                    if (row.sealed && secrets != nullptr) text = secrets->Reveal(text);
                    settings.*member = store::CutUtf8(text, row.maxBytes);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    settings.*member = values.ReadBool(row.section, row.key, defaults.*member);
                } else {
                    const auto stored = values.Get(row.section, row.key);
                    const auto number = stored ? ParseIniInteger(*stored) : std::nullopt;
                    settings.*member =
                        number ? std::clamp(*number, row.least, row.most) : defaults.*member;
                }
            },
            row.member);
    }
}

// Adds every written row's value to the batch in the rows' order; a sealed text is sealed
// with secrets, which must then be given (Protect throws ESecretKeyError when its key file
// cannot be made).
template <class Settings>
void WriteSettingRows(const std::vector<SettingRow<Settings>>& rows, IniWriteBatch& batch,
                      const Settings& settings, SecretProtector* secrets = nullptr) {
    for (const SettingRow<Settings>& row : rows) {
        if (!row.written) continue;
        std::visit(
            [&](auto member) {
                using Value = std::decay_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    // Never written in the clear for want of the key.
                    if (row.sealed && secrets == nullptr)
                        throw std::logic_error("a sealed setting written without its key");
                    batch.WriteString(
                        row.section, row.key,
                        row.sealed ? secrets->Protect(settings.*member) : settings.*member);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    batch.WriteBool(row.section, row.key, settings.*member);
                } else {
                    batch.WriteInteger(row.section, row.key, settings.*member);
                }
            },
            row.member);
    }
}

// Sets the members of the rows in `to` to their values in `from`.
template <class Settings>
void CopySettingRows(const std::vector<SettingRow<Settings>>& rows, const Settings& from,
                     Settings& to) {
    for (const SettingRow<Settings>& row : rows) {
        std::visit([&](auto member) { to.*member = from.*member; }, row.member);
    }
}

}  // namespace common
