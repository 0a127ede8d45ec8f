#include "store/temp_files.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <vector>

#include "fileio/replace_file.h"
#include "store/chunk_buffer.h"

namespace store {

namespace {

// Attempts at a free name before giving up; only a folder crowded with our own names or
// another process racing us makes more than one necessary.
constexpr int kNameAttempts = 100;

struct PrivateFolderState {
    std::mutex mutex;
    std::string path;
};

PrivateFolderState& FolderState() {
    static PrivateFolderState state;
    return state;
}

// The folder goes with the process; rmdir leaves it when a working file is still inside,
// so nothing the engine still needs is ever deleted here.
void RemovePrivateFolderAtExit() {
    PrivateFolderState& state = FolderState();
    if (!state.path.empty()) ::rmdir(state.path.c_str());
}

std::string MakePrivateFolder() {
    std::vector<std::string> bases;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.emplace_back(tmp);
    bases.emplace_back("/tmp");
    int code = ENOENT;
    for (const std::string& base : bases) {
        // mkdtemp makes the folder with mode 0700 and never reuses one that exists, so no
        // other user can have prepared it.
        std::string pattern = base + "/corrim-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) return pattern;
        code = errno;
    }
    throw FileSystemError(code, bases.front(), "cannot make a private temporary folder");
}

uint32_t NextNameNumber() {
    static std::atomic<uint32_t> counter{std::random_device{}()};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

// Like MakeTempFileName, but reports why no file could be made.
std::string CreateTempFile(FileEnv& env, std::string_view prefix, const std::string& folder) {
    if (prefix.find('/') != std::string_view::npos)
        throw FileSystemError(EINVAL, std::string(prefix), "bad temporary file prefix");
    for (int attempt = 0;; ++attempt) {
        char number[16];
        std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(NextNameNumber()));
        const std::string path = folder + "/" + std::string(prefix) + number + ".tmp";
        try {
            env.Open(path, OpenMode::kCreateExclusive)->Close();
            return path;
        } catch (const FileSystemError& e) {
            if (e.code() != EEXIST || attempt + 1 >= kNameAttempts) throw;
        }
    }
}

void SyncFile(FileEnv& env, const std::string& path) {
    auto file = env.Open(path, OpenMode::kRead);
    file->Sync();
    file->Close();
}

// Copies source into a new temporary file in target's folder, synced and closed; returns
// its name. The partial copy is removed when anything fails.
std::string CopyBeside(FileEnv& env, const std::string& source, const std::string& target) {
    const std::string copy = CreateTempFile(env, "QDM", FolderOf(target));
    try {
        auto in = env.Open(source, OpenMode::kRead);
        auto out = env.Open(copy, OpenMode::kCreate);
        ChunkBuffer chunk = AllocChunkBuffer(kMaxChunk);
        for (;;) {
            const std::size_t got =
                in->Read(chunk.data.get(), static_cast<std::size_t>(chunk.size));
            if (got == 0) break;
            out->Write(chunk.data.get(), got);
        }
        out->Sync();
        out->Close();
        in->Close();
    } catch (...) {
        try {
            env.Remove(copy);
        } catch (...) {
        }
        throw;
    }
    return copy;
}

}  // namespace

std::string PrivateTempFolder(FileEnv& env) {
    PrivateFolderState& state = FolderState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A long-running program may see its folder swept away by a temporary-file cleaner; a new
    // one then takes its place.
    if (!state.path.empty() && env.Exists(state.path)) return state.path;
    const bool first = state.path.empty();
    state.path = MakePrivateFolder();
    if (first) std::atexit(RemovePrivateFolderAtExit);
    return state.path;
}

std::string MakeTempFileName(FileEnv& env, std::string_view prefix) {
    try {
        return MakeTempFileName(env, prefix, PrivateTempFolder(env));
    } catch (const FileSystemError&) {
        return {};
    }
}

std::string MakeTempFileName(FileEnv& env, std::string_view prefix, const std::string& folder) {
    try {
        return CreateTempFile(env, prefix, folder);
    } catch (const FileSystemError&) {
        return {};
    }
}

void MoveFileReplacing(FileEnv& env, const std::string& source, const std::string& target) {
    if (FolderOf(source) == FolderOf(target)) {
        fileio::PutInPlace(env, source, target);
        return;
    }
    if (env.Exists(target)) env.SetMode(source, env.Mode(target));
    SyncFile(env, source);
    try {
        env.Rename(source, target);
    } catch (const FileSystemError& e) {
        if (e.code() != EXDEV) throw;
        // Another file system: the copy goes beside the target first, so the target is
        // replaced in one rename as well.
        const std::string copy = CopyBeside(env, source, target);
        try {
            fileio::PutInPlace(env, copy, target);
        } catch (...) {
            try {
                env.Remove(copy);
            } catch (...) {
            }
            throw;
        }
        env.Remove(source);
        return;
    }
    env.SyncDir(FolderOf(target));
    env.SyncDir(FolderOf(source));
}

}  // namespace store
