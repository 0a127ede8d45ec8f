#include "fileio/replace_file.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>

#include "fileio/file_path.h"

namespace fileio {
namespace {

constexpr int kNameAttempts = 100;

uint32_t NextNameNumber() {
    static std::atomic<uint32_t> counter{std::random_device{}()};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

void RemoveQuietly(FileEnv& env, const std::string& path) {
    try {
        env.Remove(path);
    } catch (const FileSystemError&) {
    }
}

}  // namespace

std::string ReplaceTargetOf(FileEnv& env, const std::string& path) {
    // As many links as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    std::string at = path;
    for (int links = 0;; ++links) {
        switch (env.KindOf(at)) {
            case EntryKind::kMissing:
            case EntryKind::kRegularFile:
                return at;
            case EntryKind::kOther:
                throw FileSystemError(kErrNotRegularFile, path,
                                      "replace " + path + (at == path ? "" : " (" + at + ")") +
                                          ": " + ErrorText(kErrNotRegularFile));
            case EntryKind::kLink:
                break;
        }
        if (links == kMaxLinks)
            throw FileSystemError(ELOOP, path, "replace " + path + ": " + ErrorText(ELOOP));
        const std::string text = env.ReadLink(at);
        at = !text.empty() && text.front() == '/' ? text : FolderOf(at) + "/" + text;
    }
}

unsigned ReplacementMode(FileEnv& env, const std::string& target, unsigned keepBits) {
    const std::string replaced = ReplaceTargetOf(env, target);
    const unsigned mode =
        env.KindOf(replaced) == EntryKind::kRegularFile ? env.Mode(replaced) & 0777 : 0600;
    return mode & keepBits;
}

void PutInPlace(FileEnv& env, const std::string& source, const std::string& target,
                unsigned keepBits) {
    const std::string replaced = ReplaceTargetOf(env, target);
    // A file shared through its group or made readable on purpose stays so after a rewrite.
    env.SetMode(source, ReplacementMode(env, replaced, keepBits));
    // The data must be on disk before the name points at it, or a crash right after the
    // rename could leave an empty target.
    {
        auto file = env.Open(source, OpenMode::kRead);
        file->Sync();
        file->Close();
    }
    env.Rename(source, replaced);
    env.SyncDir(FolderOf(replaced));
}

std::string ReplaceTempPrefix(const std::string& path) {
    return FolderOf(path) + "/." + BaseNameOf(path) + ".";
}

void ReplaceFile(FileEnv& env, const std::string& path, std::string_view bytes, unsigned keepBits) {
    // Made beside the file replaced, so that the rename stays in one folder and one file
    // system also when path is a link into another.
    const std::string replaced = ReplaceTargetOf(env, path);
    const std::string prefix = ReplaceTempPrefix(replaced) + std::to_string(::getpid()) + ".";
    std::string temp;
    std::unique_ptr<File> file;
    for (int attempt = 0; !file; ++attempt) {
        temp = prefix + std::to_string(NextNameNumber());
        try {
            file = env.Open(temp, OpenMode::kCreateExclusive);
        } catch (const FileSystemError& e) {
            if (e.code() != EEXIST || attempt + 1 >= kNameAttempts)
                throw TemporaryNotCreated(e.code(), e.path(), e.what());
        }
    }
    try {
        file->Write(bytes.data(), bytes.size());
        file->Sync();
        file->Close();
        file.reset();
        PutInPlace(env, temp, replaced, keepBits);
    } catch (...) {
        file.reset();
        RemoveQuietly(env, temp);
        throw;
    }
}

std::optional<std::string> ReadWholeFile(FileEnv& env, const std::string& path,
                                         std::size_t maxBytes) {
    if (!env.Exists(path)) return std::nullopt;
    auto file = env.Open(path, OpenMode::kRead);
    std::string text;
    // Read one byte past the limit rather than trusting the size: devices and pipes report
    // none, and a file may grow while it is read.
    const std::size_t limit = maxBytes + 1;
    char buffer[65536];
    while (text.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - text.size());
        const std::size_t got = file->Read(buffer, want);
        if (got == 0) break;
        text.append(buffer, got);
    }
    if (text.size() > maxBytes) throw FileSystemError(EFBIG, path, "file too large: " + path);
    file->Close();
    return text;
}

}  // namespace fileio
