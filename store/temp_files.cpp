#include "store/temp_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <vector>

#include "fileio/file_lock.h"
#include "fileio/file_replacement.h"
#include "fileio/leftovers.h"
#include "store/chunk_buffer.h"

namespace store {

namespace {

// Attempts at a free name before giving up; only a folder crowded with our own names or
// another process racing us makes more than one necessary.
constexpr int kNameAttempts = 100;

// The lock file inside a private folder: held by its process for its whole life, so that a
// later start can tell a dead process's folder from a live one's.
constexpr const char* kLockFileName = ".lock";
constexpr const char* kPrivateFolderPrefix = "corrim-";

struct PrivateFolderState {
    std::mutex mutex;
    std::string path;
    std::unique_ptr<fileio::FileLock> lock;
};

PrivateFolderState& FolderState() {
    static PrivateFolderState state;
    return state;
}

// The folder goes with the process; rmdir leaves it when a working file is still inside,
// so nothing the engine still needs is ever deleted here.
void RemovePrivateFolderAtExit() {
    PrivateFolderState& state = FolderState();
    if (state.path.empty()) return;
    ::unlink((state.path + "/" + kLockFileName).c_str());
    state.lock.reset();
    ::rmdir(state.path.c_str());
}

std::vector<std::string> TempBases() {
    std::vector<std::string> bases;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.emplace_back(tmp);
    bases.emplace_back("/tmp");
    return bases;
}

std::string MakePrivateFolder(std::unique_ptr<fileio::FileLock>& lock) {
    const std::vector<std::string> bases = TempBases();
    int code = ENOENT;
    for (const std::string& base : bases) {
        // mkdtemp makes the folder with mode 0700 and never reuses one that exists, so no
        // other user can have prepared it. The process id in the name and the lock inside tell
        // a later start whether the folder's owner still runs.
        std::string pattern =
            base + "/" + kPrivateFolderPrefix + std::to_string(::getpid()) + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            lock = std::make_unique<fileio::FileLock>(pattern + "/" + kLockFileName);
            return pattern;
        }
        code = errno;
    }
    throw FileSystemError(code, bases.front(), "cannot make a private temporary folder");
}

// The owner's process id of a private folder's name: "corrim-<pid>-XXXXXX"; 0 for the
// older "corrim-XXXXXX"; -1 for anything else.
long PrivateFolderOwner(const std::string& name) {
    const std::string prefix = kPrivateFolderPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string rest = name.substr(prefix.size());
    auto alnum = [](const std::string& t) {
        if (t.size() != 6) return false;
        for (const char c : t)
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        return true;
    };
    if (alnum(rest)) return 0;
    const auto dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 9 || !alnum(rest.substr(dash + 1)))
        return -1;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

uint32_t NextNameNumber() {
    static std::atomic<uint32_t> counter{std::random_device{}()};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

// Another file system: the source is copied into a new file beside the target, so the target
// is replaced in one rename as well. The partial copy is removed when anything fails.
void CopyInPlace(FileEnv& env, const std::string& source, const std::string& target) {
    fileio::FileReplacement copy(env, target, [&env](const std::string& folder) {
        return CreateTempFile(env, "QDM", folder);
    });
    auto in = env.Open(source, OpenMode::kRead);
    ChunkBuffer chunk = AllocChunkBuffer(kMaxChunk);
    for (;;) {
        const std::size_t got = in->Read(chunk.data.get(), static_cast<std::size_t>(chunk.size));
        if (got == 0) break;
        copy.Out().Write(chunk.data.get(), got);
    }
    in->Close();
    copy.Commit();
}

}  // namespace

std::string CreateTempFile(FileEnv& env, std::string_view prefix, const std::string& folder) {
    if (prefix.find('/') != std::string_view::npos)
        throw FileSystemError(EINVAL, std::string(prefix), "bad temporary file prefix");
    for (int attempt = 0;; ++attempt) {
        char number[16];
        std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(NextNameNumber()));
        // The process id lets a later start recognise a dead process's leftover.
        const std::string path =
            folder + "/" + std::string(prefix) + number + "-" + std::to_string(::getpid()) + ".tmp";
        try {
            env.Open(path, OpenMode::kCreateExclusive)->Close();
            return path;
        } catch (const FileSystemError& e) {
            if (e.code() != EEXIST || attempt + 1 >= kNameAttempts) throw;
        }
    }
}

std::string PrivateTempFolder(FileEnv& env) {
    PrivateFolderState& state = FolderState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A long-running program may see its folder swept away by a temporary-file cleaner; a new
    // one then takes its place.
    if (!state.path.empty() && env.Exists(state.path)) return state.path;
    const bool first = state.path.empty();
    state.path = MakePrivateFolder(state.lock);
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

void MoveFileReplacing(FileEnv& env, const std::string& source, const std::string& name) {
    // Through a link, the file it points at is replaced and the link stays.
    fileio::FileReplacement move(env, name, fileio::FinishedFile{source});
    move.Finish();
    try {
        move.RenameOver(move.Replaced());
    } catch (const FileSystemError& e) {
        if (e.code() != EXDEV) throw;
        CopyInPlace(env, source, move.Replaced());
        env.Remove(source);
        return;
    }
    move.SyncFolder();
}

fileio::TemporaryNames StoreTemporaryNames() {
    return {{}, {"QDB", "QIX", "QDT", "QDD", "QDM", "TRE"}};
}

int SweepDeadPrivateFolders(FileEnv& env) {
    const int64_t now = fileio::NowNs();
    const std::string mine = [] {
        std::lock_guard<std::mutex> lock(FolderState().mutex);
        return FolderState().path;
    }();
    int removed = 0;
    for (const std::string& base : TempBases()) {
        std::vector<std::string> names;
        try {
            names = env.List(base);
        } catch (const FileSystemError&) {
            continue;
        }
        for (const std::string& name : names) {
            const long pid = PrivateFolderOwner(name);
            const std::string folder = base + "/" + name;
            if (pid < 0 || folder == mine) continue;
            struct stat st;
            // Only this user's folders: another user's are not ours to judge, even for root.
            if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
                st.st_uid != ::geteuid())
                continue;
            if (pid > 0) {
                if (!fileio::ProcessIsGone(pid)) continue;
                // A live owner holds the lock for its whole life; a free lock confirms the
                // owner is gone even if its process id has been given to another program.
                fileio::FileLock lock(folder + "/" + kLockFileName);
                if (!lock.Held()) continue;
            }
            removed += fileio::RemoveDeadTemporaries(env, folder, StoreTemporaryNames(), now);
            if (pid > 0) {
                try {
                    env.Remove(folder + "/" + kLockFileName);
                } catch (const FileSystemError&) {
                }
            }
            try {
                env.RemoveDir(folder);
            } catch (const FileSystemError&) {
            }
        }
    }
    return removed;
}

}  // namespace store
