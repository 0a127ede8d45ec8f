// Database files of some hundred items, plain, compressed or protected, large enough that a
// protected data section spans several cipher chunks and items straddle their boundaries.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "store/compression.h"
#include "store/qdb.h"
#include "tests/store/qdb_file_image.h"

namespace store::testing {

struct SessionFileKind {
    const char* name;
    bool compressed;
    std::optional<std::string> password;
};

inline const SessionFileKind kSessionFileKinds[] = {
    {"Plain", false, std::nullopt},
    {"Compressed", true, std::nullopt},
    {"Protected", false, std::string("open sesame")},
};

inline std::string SessionKey(int i) {
    char key[32];
    std::snprintf(key, sizeof key, "Notes_doc %04d", i);
    return key;
}

// Contents of uneven lengths (about 4 KB), different for every item.
inline std::string SessionContents(int i) {
    std::string text;
    const std::size_t length = 3000 + static_cast<std::size_t>(i * 37 % 2100);
    for (std::size_t n = 0; text.size() < length; ++n) {
        text += "line " + std::to_string(n) + " of item " + std::to_string(i) + "\r\n";
    }
    text.resize(length);
    return text;
}

inline constexpr int kSessionItems = 300;

// The file's bytes: one setting, then the items in descending key order.
inline std::string SessionFileBytes(const SessionFileKind& kind) {
    std::vector<ImageEntry> entries = {{"Owner", std::string("me\0", 3), 1}};
    for (int i = kSessionItems - 1; i >= 0; --i) {
        const std::string contents = SessionContents(i);
        if (kind.compressed) {
            entries.push_back({SessionKey(i), CompressStream(contents), 2});
        } else {
            entries.push_back({SessionKey(i), contents, 0});
        }
    }
    return BuildFileImage(entries, kind.password);
}

// A component that gives the kind's password when asked and compresses like the file.
inline void PrepareForKind(TQDB& db, const SessionFileKind& kind) {
    if (kind.password) db.OnDemandPassword = [p = *kind.password](std::string& out) { out = p; };
    db.SetCompression(kind.compressed);
}

struct DiskIdentity {
    ino_t inode = 0;
    int64_t mtimeNs = 0;
    bool operator==(const DiskIdentity&) const = default;
};

inline DiskIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace store::testing
