/*
 * Seals a short secret with AES-256-GCM under a key kept in its own file, and opens it again.
 * Protect reads or makes the key, then encrypts into one buffer laid out as nonce, ciphertext and
 * tag, which it returns as base64 behind a marker. Reveal and WhyNotOpened test for that marker
 * and share Open, which undoes those steps. The key file is read anew on each such call, so no key
 * is held in the object.
 */
#include "common/protected_secret.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "fileio/replace_file.h"

namespace common {
namespace {

// "$" cannot start a password typed into a settings file by hand by accident of format, and
// the version lets a later sealing live beside this one.
constexpr std::string_view kMarker = "$sealed1$";
constexpr std::size_t kKeyBytes = 32;    // AES-256
constexpr std::size_t kNonceBytes = 12;  // GCM's standard nonce
constexpr std::size_t kTagBytes = 16;
// Protect itself writes 65 bytes: 64 digits and a line feed.
constexpr std::size_t kMaxKeyFileBytes = 1024;
constexpr unsigned kOwnerOnly = 0600;

using Key = std::array<unsigned char, kKeyBytes>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The context may be null when allocation fails, so callers test it before use.
CipherContext NewContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

// The high half of each byte comes first, as ParseKey expects: 0x3f is written "3f" and read back
// as 3 * 16 + 15 = 63.
std::string Hex(const Key& key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : key) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The key of a key file's text: 64 hexadecimal digits, blanks and line ends around them.
std::optional<Key> ParseKey(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) text.remove_suffix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr) text.remove_prefix(1);
    if (text.size() != 2 * kKeyBytes) return std::nullopt;
    Key key{};
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    // Each group of three bytes, the last one perhaps partial, takes four characters, and
    // EVP_EncodeBlock also writes a closing NUL. For 29 bytes that is 10 groups, 41 characters of
    // room, and 40 after the resize.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts the padding as bytes.
    std::size_t size = static_cast<std::size_t>(n);
    // "QUI=" decodes to 3 bytes by the decoder's count; its one "=" leaves 2. Without this the
    // extra zero byte would be taken as part of the tag.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    bytes.resize(size);
    return bytes;
}

std::optional<std::string> OpenSealed(const Key& key, const std::vector<unsigned char>& sealed) {
    // This keeps the subtraction below from wrapping around. Exactly 28 bytes is a nonce and a tag
    // around an empty ciphertext.
    if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
    const unsigned char* nonce = sealed.data();
    const unsigned char* cipher = nonce + kNonceBytes;
    const int cipherBytes = static_cast<int>(sealed.size() - kNonceBytes - kTagBytes);
    std::vector<unsigned char> tag(cipher + cipherBytes, cipher + cipherBytes + kTagBytes);
    CipherContext ctx = NewContext();
    // GCM gives as many plain bytes as it reads, so the extra room is only slack that the resize
    // removes.
    std::string plain(static_cast<std::size_t>(cipherBytes) + kTagBytes, '\0');
    int n = 0;
    int last = 0;
    // The tag has to be set before EVP_DecryptFinal_ex, which checks it. Until that call succeeds
    // the bytes in plain are unverified, so a failure at any step returns nothing of them.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n, cipher,
                          cipherBytes) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + n, &last) !=
            1) {
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(n + last));
    return plain;
}

}  // namespace

std::string SecretKeyPathFor(const std::string& settingsPath) {
    return settingsPath + ".key";
}

bool SecretProtector::LooksProtected(std::string_view stored) {
    return stored.substr(0, kMarker.size()) == kMarker;
}

std::string SecretProtector::Protect(std::string_view secret) {
    // Returning here also means that the key file is neither read nor made.
    if (secret.empty() || LooksProtected(secret)) return std::string(secret);
    std::optional<Key> key;
    try {
        std::optional<std::string> text = fileio::ReadWholeFile(*env_, keyPath_, kMaxKeyFileBytes);
        if (text) {
            key = ParseKey(*text);
            // Whatever was sealed with the key it held can only be opened with it: a damaged
            // file is never replaced by a new key.
            if (!key) {
                throw ESecretKeyError(DamagedKeyText() +
                                      ", and nothing is sealed with a new key: remove it to "
                                      "let one be made.");
            }
        } else {
            key.emplace();
            if (RAND_bytes(key->data(), static_cast<int>(key->size())) != 1) {
                throw ESecretKeyError("No random key for " + keyPath_);
            }
            // The key is written before anything is sealed with it. If the write fails, the error
            // leaves Protect and no sealed text exists whose key was lost.
            fileio::ReplaceFile(*env_, keyPath_, Hex(*key) + "\n");
        }
        // This runs for a key file that was already there too, so one with wider permissions is
        // narrowed at its next use for sealing.
        if ((env_->Mode(keyPath_) & 0777) != kOwnerOnly) env_->SetMode(keyPath_, kOwnerOnly);
    } catch (const fileio::FileSystemError& e) {
        throw ESecretKeyError("Unable to use the key file " + keyPath_ + ": " +
                              fileio::ErrorText(e.code()));
    }

    // A secret of 5 bytes takes 12 + 5 + 16 = 33 bytes here, which become 44 base64 characters
    // behind the marker.
    std::vector<unsigned char> sealed(kNonceBytes + secret.size() + kTagBytes);
    unsigned char* nonce = sealed.data();
    unsigned char* cipher = nonce + kNonceBytes;
    CipherContext ctx = NewContext();
    int n = 0;
    int last = 0;
    // The nonce must be new for every sealing, since GCM loses its protection when a key and nonce
    // pair is used twice. The tag can be read only after EVP_EncryptFinal_ex, and it goes directly
    // behind the ciphertext, where OpenSealed looks for it.
    if (RAND_bytes(nonce, static_cast<int>(kNonceBytes)) != 1 || !ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipher, &n,
                          reinterpret_cast<const unsigned char*>(secret.data()),
                          static_cast<int>(secret.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher + n, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                            cipher + n + last) != 1) {
        throw ESecretKeyError("Unable to seal a secret with the key of " + keyPath_);
    }
    return std::string(kMarker) + Base64(sealed);
}

// The stored text must begin with the marker, which is cut off below without a test; both callers
// check LooksProtected first. Errors of the key file become a reason in why instead of an
// exception.
std::optional<std::string> SecretProtector::Open(std::string_view stored, std::string* why) const {
    std::optional<Key> key;
    try {
        if (auto text = fileio::ReadWholeFile(*env_, keyPath_, kMaxKeyFileBytes)) {
            key = ParseKey(*text);
            if (!key && why != nullptr) *why = DamagedKeyText();
        } else if (why != nullptr) {
            *why = "The key file " + keyPath_ + " is missing";
        }
    } catch (const fileio::FileSystemError& e) {
        if (why != nullptr)
            *why = "The key file " + keyPath_ + " cannot be read: " + fileio::ErrorText(e.code());
    }
    // The reason was already set above, by whichever step failed to give a key.
    if (!key) return std::nullopt;
    if (auto sealed = FromBase64(stored.substr(kMarker.size()))) {
        if (auto plain = OpenSealed(*key, *sealed)) return plain;
    }
    if (why != nullptr) *why = "It was sealed with another key than the one in " + keyPath_;
    return std::nullopt;
}

std::string SecretProtector::Reveal(std::string_view stored) const {
    if (!LooksProtected(stored)) return std::string(stored);
    // Sealed text that does not open comes back unchanged, and since Protect passes marked text
    // through, saving it again keeps the same bytes.
    return Open(stored, nullptr).value_or(std::string(stored));
}

std::string SecretProtector::WhyNotOpened(std::string_view stored) const {
    if (!LooksProtected(stored)) return {};
    std::string why;
    return Open(stored, &why) ? std::string() : why;
}

std::string SecretProtector::DamagedKeyText() const {
    return "The key file " + keyPath_ + " holds no key; it is kept as it is";
}

}  // namespace common
