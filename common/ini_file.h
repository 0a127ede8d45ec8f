// The settings file CV.INI, shared by both programs. Every call goes to the file itself: a read
// reads the file, a write reads it, changes the values and replaces the file at once
// (atomically). A window that loads many values reads the file once (ReadAll) and takes them
// from that copy. The two programs change the file
// at different moments, so neither may write back a copy it read earlier, and a crash never
// loses values that were already written.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini_document.h"
#include "fileio/file_env.h"

namespace common {

// A value could not be written: "Unable to write to <file>", or "Unable to read <file>" when
// the file is there but cannot be read (its other values would be lost).
class EIniFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class IniFile {
  public:
    // A file longer than this is not a settings file (a link to a device, say): it reads as
    // unreadable and is never written over.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    explicit IniFile(std::string path, fileio::FileEnv& env = fileio::FileEnv::Default())
        : path_(std::move(path)), env_(&env) {}

    const std::string& FileName() const { return path_; }
    fileio::FileEnv& Env() const { return *env_; }

    // The whole file as read now, and why it could not be read (the text of ReadFailure;
    // empty when it read or is missing). A missing or unreadable file gives an empty
    // document, so every value takes its default.
    struct Contents {
        IniDocument values;
        std::string failure;
    };
    Contents ReadAll() const;

    // Reads never fail: a missing or unreadable file, section or key, or a value that is not
    // a number, gives the default.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // True when the value reads as a number other than 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Key names of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // Why the file cannot be read ("Cannot read <file>: <cause>"), when it is there but not
    // readable (not a regular file, no permission, too large); empty when it reads, or is
    // missing. Reads then give the defaults; a program tells the user once.
    std::string ReadFailure() const;

    // Each write replaces the file at once; throws EIniFileError and leaves the file as it
    // was when that fails. Writing the value a key already holds does not touch the file. A
    // written file is readable by its owner only (mode 0600).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    // Written as "1" or "0".
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // One value of a batch of writes.
    struct Write {
        std::string section;
        std::string key;
        std::string value;
    };
    // Sets every value in one replace of the file, on a fresh read of it, so that sections
    // another program changed meanwhile stay as that program left them. Throws EIniFileError
    // and leaves the file as it was when that fails.
    void WriteAll(const std::vector<Write>& writes);

  private:
    IniDocument Load() const;
    IniDocument LoadForWrite() const;
    void Store(const IniDocument& before, const IniDocument& after);
    std::string WriteFailure(const fileio::FileSystemError& error) const;

    std::string path_;
    fileio::FileEnv* env_;
};

// Collects the values that a window writes back together and sets them in one replace of the
// file at Commit: a crash leaves either all old values or all new ones.
class IniWriteBatch {
  public:
    explicit IniWriteBatch(IniFile& file) : file_(file) {}
    const IniFile& File() const { return file_; }

    void WriteString(std::string_view section, std::string_view key, std::string_view value) {
        writes_.push_back({std::string(section), std::string(key), std::string(value)});
    }
    void WriteInteger(std::string_view section, std::string_view key, int32_t value) {
        WriteString(section, key, std::to_string(value));
    }
    // Written as "1" or "0".
    void WriteBool(std::string_view section, std::string_view key, bool value) {
        WriteString(section, key, value ? "1" : "0");
    }
    void Commit() { file_.WriteAll(writes_); }

  private:
    IniFile& file_;
    std::vector<IniFile::Write> writes_;
};

}  // namespace common
