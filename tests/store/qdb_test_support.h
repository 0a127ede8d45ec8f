// Shared helpers of the database tests: a temporary folder per test, whole-file reads and
// writes, and the working files that an open database leaves in the private folder.
#pragma once

#include <fnmatch.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/temp_files.h"

namespace store::testing {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qdbtest.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Undo read-only marks so the folder can be removed.
        for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec)) {
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

inline std::string Int32LE(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return Bytes({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                  static_cast<int>((u >> 16) & 0xFF), static_cast<int>(u >> 24)});
}

// Working files of open databases ("QDB", "QIX", "QDT" names) in this process's private
// temporary folder.
inline int WorkingFileCount() {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(PrivateTempFolder(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("QDB", 0) == 0 || name.rfind("QIX", 0) == 0 || name.rfind("QDT", 0) == 0) {
            ++n;
        }
    }
    return n;
}

// The file of a database with the items a = "1" and b = "22" and the setting S = "x",
// added in that order, as a close writes it: every byte worked out from the layout.
inline std::string SmallFileBytes() {
    std::string index = Int32LE(3);
    index += std::string("S\0", 2) + Int32LE(3) + Int32LE(2) + Int32LE(1);  // setting first
    index += std::string("b\0", 2) + Int32LE(1) + Int32LE(2) + Int32LE(0);  // items descending
    index += std::string("a\0", 2) + Int32LE(0) + Int32LE(1) + Int32LE(0);
    const std::string data = std::string("1") + "22" + std::string("x\0", 2);
    return std::string("QDB\0", 4) + Int32LE(static_cast<int32_t>(data.size())) + data +
           std::string("QIX\0", 4) + Int32LE(static_cast<int32_t>(index.size())) + index;
}

// A database's message against what is expected of it: "%s" stands for the database's name,
// "%d" for its folder, "%t" for this process's private temporary folder and "*" for any file
// name (a working file's, made up at run time).
MATCHER_P2(MessageLike, expected, name, "") {
    std::string pattern = expected;
    std::string temp = PrivateTempFolder();
    if (temp.ends_with('/')) temp.pop_back();
    for (auto [mark, value] : {std::pair<std::string, std::string>{"%s", name},
                               {"%d", std::filesystem::path(name).parent_path().string()},
                               {"%t", temp}}) {
        for (std::size_t at; (at = pattern.find(mark)) != std::string::npos;) {
            pattern.replace(at, 2, value);
        }
    }
    return ::fnmatch(pattern.c_str(), std::string(arg).c_str(), FNM_PATHNAME) == 0;
}

}  // namespace store::testing
