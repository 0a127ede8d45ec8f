#include "common/ini_file.h"

#include <optional>

#include "fileio/replace_file.h"
#include "store/qdb_errors.h"

namespace common {
namespace {
constexpr const char* kUnableToWrite = "Unable to write to %s";
constexpr const char* kUnableToRead = "Unable to read %s";
// Read and write for the owner; a file the owner made read-only stays so.
constexpr unsigned kOwnerBitsOnly = 0600;
}  // namespace

// The file and the cause, so the user can mend it (a read-only folder, a full disk, ...).
std::string IniFile::WriteFailure(const fileio::FileSystemError& error) const {
    return store::FormatMessage(kUnableToWrite, path_) + ": " + fileio::ErrorText(error.code());
}

IniFile::Contents IniFile::ReadAll() const {
    try {
        if (auto text = fileio::ReadWholeFile(*env_, path_, kMaxFileBytes))
            return {IniDocument(*text), {}};
    } catch (const fileio::FileSystemError& e) {
        // An unreadable file reads as an empty one: every value takes its default.
        return {IniDocument(), "Cannot read " + path_ + ": " + fileio::ErrorText(e.code()) +
                                   "; the settings take their defaults."};
    }
    return {};
}

IniDocument IniFile::Load() const {
    return ReadAll().values;
}

IniDocument IniFile::LoadForWrite() const {
    // Unlike a read, a write must not go on from an empty copy of a file it could not read:
    // that would replace the file and lose every other value in it.
    try {
        if (auto text = fileio::ReadWholeFile(*env_, path_, kMaxFileBytes))
            return IniDocument(*text);
        return IniDocument();
    } catch (const fileio::FileSystemError& e) {
        // Said as what failed: the file is not written because it cannot be read.
        throw EIniFileError(store::FormatMessage(kUnableToRead, path_) + ": " +
                            fileio::ErrorText(e.code()));
    }
}

void IniFile::Store(const IniDocument& before, const IniDocument& after) {
    std::string text = after.Text();
    if (text == before.Text()) return;
    try {
        // The file may hold a sealed secret: only its owner may read it. The new file takes
        // the owner's bits of the old one, which itself is never changed (through a link it
        // may be a file the user shares elsewhere).
        fileio::ReplaceFile(*env_, path_, text, kOwnerBitsOnly);
    } catch (const fileio::FileSystemError& e) {
        throw EIniFileError(WriteFailure(e));
    }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return Load().ReadString(section, key, defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
    return Load().ReadInteger(section, key, defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const {
    return Load().HasSection(section);
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Load().Get(section, key).has_value();
}

std::string IniFile::ReadFailure() const {
    return ReadAll().failure;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    return Load().Keys(section);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    IniDocument before = LoadForWrite();
    IniDocument after = before;
    after.Set(section, key, value);
    Store(before, after);
}

void IniFile::WriteAll(const std::vector<Write>& writes) {
    IniDocument before = LoadForWrite();
    IniDocument after = before;
    for (const Write& write : writes) after.Set(write.section, write.key, write.value);
    Store(before, after);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view section) {
    IniDocument before = LoadForWrite();
    IniDocument after = before;
    after.EraseSection(section);
    Store(before, after);
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    IniDocument before = LoadForWrite();
    IniDocument after = before;
    after.DeleteKey(section, key);
    Store(before, after);
}

}  // namespace common
