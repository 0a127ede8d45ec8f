// A secret kept in the settings file (the SMTP password) is never stored in the clear: it is
// sealed with a key of its own, kept in a file beside the settings file that only its owner
// may read (mode 0600), so that the settings file alone does not give the secret away.
//
//     common::SecretProtector secrets(common::SecretKeyPathFor(iniPath));
//     ini.WriteString("EMail", "PW", secrets.Protect(password));
//     std::string password = secrets.Reveal(ini.ReadString("EMail", "PW", ""));
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fileio/file_env.h"

namespace common {

// The key file could not be made or read while sealing a secret.
class ESecretKeyError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The key file beside a settings file: its name with ".key" appended.
std::string SecretKeyPathFor(const std::string& settingsPath);

class SecretProtector {
  public:
    explicit SecretProtector(std::string keyPath, fileio::FileEnv& env = fileio::FileEnv::Default())
        : keyPath_(std::move(keyPath)), env_(&env) {}

    // The sealed text of secret (authenticated encryption under the key file's key, with a
    // fresh random nonce each time): a marker and the sealed bytes in base64. The key file
    // is made when there is none and set to mode 0600. An empty secret stays empty, and a
    // sealed text (one Reveal could not open) is given back as it is: it is never sealed again
    // as if it were the secret. Throws ESecretKeyError when the key file cannot be read or
    // written, or holds no key (it is then left as it is).
    std::string Protect(std::string_view secret);

    // The secret of a stored value. A value that is not sealed is taken as stored in the clear
    // and given back as it is; one that does not open with the key (a key file missing,
    // damaged or unreadable, another key, a damaged text) is given back sealed as it is, so
    // that nothing stored is lost.
    std::string Reveal(std::string_view stored) const;

    // Why a stored value stays sealed: what is wrong with the key file, or that the value was
    // sealed with another key or is damaged. Empty when it opens or is not sealed.
    std::string WhyNotOpened(std::string_view stored) const;

    // Whether a stored value carries the marker of a sealed text.
    static bool LooksProtected(std::string_view stored);

  private:
    // The secret of a sealed value, or nothing, with the reason in why (when given).
    std::optional<std::string> Open(std::string_view stored, std::string* why) const;
    std::string DamagedKeyText() const;

    std::string keyPath_;
    fileio::FileEnv* env_;
};

}  // namespace common
