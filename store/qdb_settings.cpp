// TQDB: setting items, a second key space of small values, never compressed.
#include <cstring>

#include "store/qdb.h"
#include "store/qdb_file_error.h"
#include "store/qdb_format.h"
#include "store/stored_key.h"

namespace store {

namespace fmt = qdbformat;

// More than a test: a hit moves settingIndex_, the position that ChangeSetting, ReadSetting and
// SettingSize work on. A miss leaves it where it was.
bool TQDB::SettingExists(const std::string& key) {
    CheckNotBusy();
    int32_t position = 0;
    if (!settings_.FindKey(StoredKey(key), position)) return false;
    settingIndex_ = position;
    return true;
}

void TQDB::AddSetting(const std::string& data, const std::string& key) {
    CheckFile();
    if (readOnly_) return ReportReadOnly();
    const std::string k = StoredKey(key);
    int32_t position = 0;
    if (settings_.FindKey(k, position)) RaiseIndexError(msg::kDuplicateKeys, fileName_);
    const int32_t offset = AppendOffset(static_cast<int64_t>(data.size()));
    MarkChanged();
    WriteStored(offset, data);
    // The index entry is added only after the bytes are written, so a write that throws leaves no
    // entry pointing at them.
    settingIndex_ =
        settings_.AddIndex(k, TIndex{offset, static_cast<int32_t>(data.size()), kFlagSetting});
}

void TQDB::ChangeSetting(const std::string& data) {
    CheckFile();
    if (settings_.KeyCount() == 0) return ReportNoData();
    if (readOnly_) return ReportReadOnly();
    if (settingIndex_ < 0 || settingIndex_ >= settings_.KeyCount()) return ReportOutOfBounds();
    MakeWorkingDataFile();
    MarkChanged();
    ChangeStored(settings_.Index(settingIndex_), data, kFlagSetting);
}

std::string TQDB::ReadSetting() {
    CheckFile();
    // Tested before the position, so an empty key space is reported as having no data rather than
    // as out of bounds.
    if (settings_.KeyCount() == 0) {
        ReportNoData();
        return {};
    }
    if (settingIndex_ < 0 || settingIndex_ >= settings_.KeyCount()) {
        ReportOutOfBounds();
        return {};
    }
    return ReadStored(settings_.Index(settingIndex_));
}

int32_t TQDB::SettingSize() {
    CheckNotBusy();
    if (settings_.KeyCount() == 0) {
        ReportNoData();
        return 0;
    }
    if (settingIndex_ < 0 || settingIndex_ >= settings_.KeyCount()) {
        ReportOutOfBounds();
        return 0;
    }
    // This is the stored byte count, so a text added through WriteSettingString includes its
    // terminator: "ab" gives 3.
    return settings_.Index(settingIndex_).Size;
}

namespace {

[[noreturn]] void RaiseBadKey(const std::string& key) {
    throw EQDBBadKey(FormatMessage("The key '%s' does not exist", key));
}

}  // namespace

bool TQDB::ReadSettingBool(const std::string& key) {
    if (!SettingExists(key)) RaiseBadKey(key);
    const std::string value = ReadSetting();
    // Only a single byte of value 1 is true. The text "1" is stored as two bytes, the digit and a
    // terminator, and reads as false.
    return value.size() == 1 && value[0] == 1;
}

int32_t TQDB::ReadSettingInt(const std::string& key) {
    if (!SettingExists(key)) RaiseBadKey(key);
    const std::string value = ReadSetting();
    // A value of another length gives 0, which the caller cannot tell from a stored 0.
    if (value.size() != 4) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(value.data());
    // Low byte first: 2C 01 00 00 gives 44 + 256 = 300.
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                uint32_t{b[3]} << 24);
}

std::string TQDB::ReadSettingString(const std::string& key) {
    if (!SettingExists(key)) RaiseBadKey(key);
    const std::string value = ReadSetting();
    // The text ends at the first zero byte; the bounded search returns the whole value when it has
    // none.
    return value.substr(0, strnlen(value.data(), value.size()));
}

void TQDB::WriteSettingInt(const std::string& key, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const std::string bytes = {static_cast<char>(v), static_cast<char>(v >> 8),
                               static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    // A hit has already selected this key's entry, so ChangeSetting rewrites the right one.
    if (SettingExists(key)) {
        ChangeSetting(bytes);
    } else {
        AddSetting(bytes, key);
    }
}

void TQDB::WriteSettingString(const std::string& key, const std::string& text) {
    std::string bytes = text;
    // The stored terminator makes an empty text one byte long. Text with a zero byte inside is
    // stored whole but read back by ReadSettingString only up to that byte.
    bytes.push_back('\0');
    if (SettingExists(key)) {
        ChangeSetting(bytes);
    } else {
        AddSetting(bytes, key);
    }
}

}  // namespace store
