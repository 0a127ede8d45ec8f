/*
 * Settles in its constructors which file is replaced and where the new one lies: under a numbered
 * name, under one the caller's function makes, or already finished. Bytes go through Out until
 * Finish, which sets the mode, syncs and closes. RenameOver runs Finish itself, and SyncFolder
 * belongs after the rename. ownsTemporary_ decides whether the destructor removes the temporary; a
 * successful rename or Release turns it off.
 */
#include "fileio/file_replacement.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <stdexcept>

#include "fileio/file_path.h"

namespace fileio {
namespace {

constexpr int kNameAttempts = 100;

// The random start makes it unlikely that a process given a dead one's id meets its leftover
// names; the atomic step gives concurrent threads different numbers.
uint32_t NextNameNumber() {
    static std::atomic<uint32_t> counter{std::random_device{}()};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

// Swallows FileSystemError so that a failed removal neither escapes the destructor nor hides the
// error a constructor is about to rethrow.
void RemoveQuietly(FileEnv& env, const std::string& path) {
    try {
        env.Remove(path);
    } catch (const FileSystemError&) {
    }
}

}  // namespace

std::string ReplaceTempPrefix(const std::string& path) {
    return FolderOf(path) + "/." + BaseNameOf(path) + ".";
}

// The temporary file lies beside the file replaced, so that the rename stays in one folder
// and one file system also when path is a link into another.
FileReplacement::FileReplacement(FileEnv& env, const std::string& path, unsigned keepBits)
    : env_(env), replaced_(ReplaceTargetOf(env, path)), keepBits_(keepBits) {
    OpenNamedTemporary();
}

FileReplacement::FileReplacement(FileEnv& env, const std::string& path,
                                 const TemporaryMaker& makeTemporary, unsigned keepBits)
    : env_(env), replaced_(ReplaceTargetOf(env, path)), keepBits_(keepBits) {
    temporary_ = makeTemporary(FolderOf(replaced_));
    try {
        out_ = env_.Open(temporary_, OpenMode::kReadWrite);
    } catch (...) {
        // The destructor does not run for a replacement that was never made.
        RemoveQuietly(env_, temporary_);
        throw;
    }
}

FileReplacement::FileReplacement(FileEnv& env, const std::string& path, FinishedFile finished,
                                 unsigned keepBits)
    : env_(env),
      replaced_(ReplaceTargetOf(env, path)),
      keepBits_(keepBits),
      temporary_(std::move(finished.path)),
      ownsTemporary_(false) {}

FileReplacement::~FileReplacement() {
    out_.reset();
    if (ownsTemporary_) RemoveQuietly(env_, temporary_);
}

void FileReplacement::OpenNamedTemporary() {
    const std::string prefix = ReplaceTempPrefix(replaced_) + std::to_string(::getpid()) + ".";
    for (int attempt = 0; !out_; ++attempt) {
        temporary_ = prefix + std::to_string(NextNameNumber());
        try {
            out_ = env_.Open(temporary_, OpenMode::kCreateExclusive);
        } catch (const FileSystemError& e) {
            // Only a name already taken leads to another try, with the next number. At attempt 99,
            // the hundredth try, EEXIST is thrown like any other error.
            if (e.code() != EEXIST || attempt + 1 >= kNameAttempts) {
                temporary_.clear();  // none was made: nothing to remove
                ownsTemporary_ = false;
                throw TemporaryNotCreated(e.code(), e.path(), e.what());
            }
        }
    }
}

File& FileReplacement::Out() {
    if (!out_ || finished_) throw std::logic_error("replacement of " + replaced_ + " is finished");
    return *out_;
}

void FileReplacement::Write(std::string_view bytes) {
    Out().Write(bytes.data(), bytes.size());
}

void FileReplacement::Commit() {
    Finish();
    RenameOver(replaced_);
    SyncFolder();
}

void FileReplacement::Finish() {
    // Commit reaches this twice, directly and through RenameOver; the second call must not touch
    // the closed file again.
    if (finished_) return;
    // A file shared through its group or made readable on purpose stays so after a rewrite.
    env_.SetMode(temporary_, ReplacementMode(env_, replaced_, keepBits_));
    // fsync covers the file's data whichever descriptor wrote it, so one opened for reading is
    // enough here.
    if (!out_) out_ = env_.Open(temporary_, OpenMode::kRead);  // a finished file, given
    out_->Sync();
    out_->Close();
    out_.reset();
    finished_ = true;
}

void FileReplacement::RenameOver(const std::string& destination) {
    Finish();
    env_.Rename(temporary_, destination);
    renamedTo_ = destination;
    // Comes after Rename has returned: if that throws, the destructor still removes a temporary it
    // owns.
    ownsTemporary_ = false;
}

void FileReplacement::SyncFolder() {
    const std::string into = FolderOf(renamedTo_.empty() ? replaced_ : renamedTo_);
    env_.SyncDir(into);
    // With "/a/x" renamed over "/b/y", "/b" is synced first and then "/a"; a temporary beside its
    // target needs one sync.
    if (FolderOf(temporary_) != into) env_.SyncDir(FolderOf(temporary_));
}

void FileReplacement::Release() {
    ownsTemporary_ = false;
}

void PutInPlace(FileEnv& env, const std::string& source, const std::string& target,
                unsigned keepBits) {
    FileReplacement(env, target, FinishedFile{source}, keepBits).Commit();
}

}  // namespace fileio
