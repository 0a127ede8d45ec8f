// Database files built and taken apart byte by byte in the tests, from the layout and the
// digest and cipher primitives alone, so that what the component writes is checked against
// an independent reading of the format (also for files with a password, which the component
// can only write back once one has been opened).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "store/qdb_password.h"
#include "tests/store/qdb_test_support.h"

namespace store::testing {

struct ImageEntry {
    std::string key;
    std::string stored;  // the bytes in the data section
    int32_t flags = 0;   // bit 0 setting, bit 1 compressed
};

// Enciphers (or deciphers) a whole section the way the file format cuts it: chunks of the
// section's clamped length, the keystream restarting in each.
inline std::string CipherSection(std::string section, const std::string& password) {
    const PasswordKey key = PasswordKey::OfPassword(password);
    const std::size_t chunk = static_cast<std::size_t>(SectionChunkSize(section.size()));
    for (std::size_t at = 0; at < section.size(); at += chunk) {
        const std::size_t n = std::min(chunk, section.size() - at);
        KeystreamXor(reinterpret_cast<uint8_t*>(section.data() + at), n, key);
    }
    return section;
}

// An index entry that points into a data section given as it lies (dead bytes included).
struct PlacedEntry {
    std::string key;
    int32_t offset = 0;
    int32_t size = 0;
    int32_t flags = 0;
};

// A whole file from its data section and its index entries, in the order given (callers list
// settings first and items in descending key order, as the format asks).
inline std::string BuildFileFromSections(
    std::string data, const std::vector<PlacedEntry>& entries,
    const std::optional<std::string>& password = std::nullopt) {
    std::string index = Int32LE(static_cast<int32_t>(entries.size()));
    for (const PlacedEntry& e : entries) {
        index +=
            e.key + std::string(1, '\0') + Int32LE(e.offset) + Int32LE(e.size) + Int32LE(e.flags);
    }
    std::string head("QDB\0", 4);
    if (password) {
        const Sha1Digest verifier = PasswordVerifier(*password);
        head += std::string("QPW\0", 4) + std::string(verifier.begin(), verifier.end());
        data = CipherSection(data, *password);
        index = CipherSection(index, *password);
    }
    return head + Int32LE(static_cast<int32_t>(data.size())) + data + std::string("QIX\0", 4) +
           Int32LE(static_cast<int32_t>(index.size())) + index;
}

// A whole file whose entries' stored bytes lie back to back in the order given.
inline std::string BuildFileImage(const std::vector<ImageEntry>& entries,
                                  const std::optional<std::string>& password = std::nullopt) {
    std::string data;
    std::vector<PlacedEntry> placed;
    for (const ImageEntry& e : entries) {
        placed.push_back({e.key, static_cast<int32_t>(data.size()),
                          static_cast<int32_t>(e.stored.size()), e.flags});
        data += e.stored;
    }
    return BuildFileFromSections(std::move(data), placed, password);
}

// What a file holds, read straight from its bytes.
struct FileImage {
    bool hasPassword = false;
    std::string verifier;             // the 20 bytes after "QPW"
    std::vector<ImageEntry> entries;  // in file order
};

inline int32_t Int32At(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw std::runtime_error("file ends inside an integer");
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return static_cast<int32_t>(v);
}

inline FileImage ParseFileImage(const std::string& bytes, const std::string& password = "") {
    FileImage image;
    if (bytes.compare(0, 4, std::string("QDB\0", 4)) != 0) throw std::runtime_error("no QDB");
    std::size_t at = 4;
    if (bytes.compare(4, 4, std::string("QPW\0", 4)) == 0) {
        image.hasPassword = true;
        image.verifier = bytes.substr(8, 20);
        at = 28;
    }
    const auto dataLength = static_cast<std::size_t>(Int32At(bytes, at));
    std::string data = bytes.substr(at + 4, dataLength);
    at += 4 + dataLength;
    if (bytes.compare(at, 4, std::string("QIX\0", 4)) != 0) throw std::runtime_error("no QIX");
    const auto indexLength = static_cast<std::size_t>(Int32At(bytes, at + 4));
    std::string index = bytes.substr(at + 8, indexLength);
    if (image.hasPassword) {
        data = CipherSection(data, password);
        index = CipherSection(index, password);
    }
    const int32_t count = Int32At(index, 0);
    std::size_t p = 4;
    for (int32_t i = 0; i < count; ++i) {
        const std::size_t end = index.find('\0', p);
        if (end == std::string::npos) throw std::runtime_error("key without end");
        ImageEntry e;
        e.key = index.substr(p, end - p);
        const int32_t offset = Int32At(index, end + 1);
        const int32_t size = Int32At(index, end + 5);
        e.flags = Int32At(index, end + 9);
        e.stored = data.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        image.entries.push_back(e);
        p = end + 13;
    }
    return image;
}

}  // namespace store::testing
