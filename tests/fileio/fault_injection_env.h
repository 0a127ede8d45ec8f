// A FileEnv over the real file system that fails chosen calls on demand, so tests can show
// what a full disk, a failed sync or a refused open does to the files.
#pragma once

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "fileio/file_env.h"
#include "fileio/file_path.h"

namespace fileio {

class FaultInjectionEnv : public FileEnv {
  public:
    explicit FaultInjectionEnv(FileEnv& base = FileEnv::Default()) : base_(base) {}

    // Writes succeed until n more bytes have been written in all, then fail with ENOSPC; a
    // write that crosses the limit puts the bytes that fit, as a full disk does.
    void FailWriteAfterBytes(int64_t n) { writeBudget_ = n; }
    // File and folder syncs fail with EIO.
    void FailSyncs(bool fail) { failSyncs_ = fail; }
    // Folder syncs alone fail with EIO; file syncs succeed.
    void FailFolderSyncs(bool fail) { failFolderSyncs_ = fail; }
    // Every rename fails with code; with a folder, only the renames of files in it (as in a
    // folder the user may not write).
    void FailRenames(bool fail, int code = EIO, std::string inFolder = {}) {
        failRenames_ = fail;
        renameCode_ = code;
        renameFolder_ = std::move(inFolder);
    }
    // A rename between two folders fails with EXDEV, as between two file systems.
    void SimulateCrossDevice(bool on) { crossDevice_ = on; }
    // Called before every Stat, Rename and file Sync with the call's name ("stat", "rename",
    // "sync") and its path (a rename's source): a test can pause a writer there, or let
    // another writer work at that moment.
    using Hook = std::function<void(const std::string& call, const std::string& path)>;
    void SetHook(Hook hook) { hook_ = std::move(hook); }
    // Opening a path (a lock file too) that contains substring fails with code.
    void FailOpenFor(std::string substring, int code = EACCES) {
        failOpenFor_ = std::move(substring);
        openCode_ = code;
    }
    // Listing a folder whose path contains substring fails with code.
    void FailListFor(std::string substring, int code = EACCES) {
        failListFor_ = std::move(substring);
        listCode_ = code;
    }
    // Range copies (CopyRange) fail with code.
    void FailCopies(bool fail, int code = EIO) {
        failCopies_ = fail;
        copyCode_ = code;
    }
    // Each range copy moves at most n bytes, as the kernel may.
    void ShortCopies(std::size_t n) { copyAtMost_ = n; }
    // Range copies find the end of their source once n more bytes have been copied, as when
    // the file was cut short meanwhile.
    void EndCopiesAfterBytes(int64_t n) { copySourceLeft_ = n; }
    // Runs hook just before a file whose path contains substring is synced, as if another
    // program acted at that moment.
    void BeforeSyncOf(std::string substring, std::function<void()> hook) {
        beforeSyncOf_ = std::move(substring);
        beforeSync_ = std::move(hook);
    }
    void Reset() {
        beforeSyncOf_.clear();
        beforeSync_ = nullptr;
        writeBudget_.reset();
        failSyncs_ = failFolderSyncs_ = failRenames_ = crossDevice_ = failCopies_ = false;
        renameFolder_.clear();
        copyAtMost_.reset();
        copySourceLeft_.reset();
        failOpenFor_.clear();
        failListFor_.clear();
        hook_ = nullptr;
        bytesWritten_ = bytesCopied_ = syncs_ = dirSyncs_ = copies_ = 0;
        lockRefusals_ = 0;
    }

    // How often a lock was asked for and found held by another.
    int LockRefusals() const { return lockRefusals_; }

    // Bytes passed through Write (range copies not counted).
    int64_t BytesWritten() const { return bytesWritten_; }
    // Bytes moved by range copies, and how many copies were asked for.
    int64_t BytesCopied() const { return bytesCopied_; }
    int Copies() const { return copies_; }
    // How often the file at path was opened, in any mode.
    int OpensOf(const std::string& path) const {
        const auto it = opens_.find(path);
        return it == opens_.end() ? 0 : it->second;
    }
    int Syncs() const { return syncs_; }
    int DirSyncs() const { return dirSyncs_; }

    std::unique_ptr<File> Open(const std::string& path, OpenMode mode) override {
        if (!failOpenFor_.empty() && path.find(failOpenFor_) != std::string::npos)
            throw FileSystemError(openCode_, path, "injected open failure: " + path);
        ++opens_[path];
        return std::make_unique<FaultFile>(*this, base_.Open(path, mode), path);
    }
    std::unique_ptr<File> OpenLockFile(const std::string& path, const std::string& like) override {
        if (!failOpenFor_.empty() && path.find(failOpenFor_) != std::string::npos)
            throw FileSystemError(openCode_, path, "injected open failure: " + path);
        ++opens_[path];
        return std::make_unique<FaultFile>(*this, base_.OpenLockFile(path, like), path);
    }
    void Rename(const std::string& from, const std::string& to) override {
        Call("rename", from);
        if (failRenames_ && (renameFolder_.empty() || from.starts_with(renameFolder_)))
            throw FileSystemError(renameCode_, from, "injected rename failure");
        if (crossDevice_ && FolderOf(from) != FolderOf(to))
            throw FileSystemError(EXDEV, from, "injected cross-device rename");
        base_.Rename(from, to);
    }
    std::size_t CopyRange(File& from, int64_t fromOffset, File& to, std::size_t n) override {
        ++copies_;
        auto* out = dynamic_cast<FaultFile*>(&to);
        const std::string path = out ? out->path_ : std::string();
        if (failCopies_) throw FileSystemError(copyCode_, path, "injected copy failure: " + path);
        if (copyAtMost_) n = std::min(n, *copyAtMost_);
        if (copySourceLeft_) n = std::min(n, static_cast<std::size_t>(*copySourceLeft_));
        bool full = false;
        if (writeBudget_ && static_cast<int64_t>(n) > *writeBudget_) {
            n = static_cast<std::size_t>(*writeBudget_);  // what fits on the disk
            full = true;
        }
        std::size_t got = 0;
        if (n > 0) got = base_.CopyRange(Inner(from), fromOffset, Inner(to), n);
        bytesCopied_ += static_cast<int64_t>(got);
        if (writeBudget_) *writeBudget_ -= static_cast<int64_t>(got);
        if (copySourceLeft_) *copySourceLeft_ -= static_cast<int64_t>(got);
        if (full) throw FileSystemError(ENOSPC, path, "injected full disk: " + path);
        return got;
    }
    void Remove(const std::string& path) override { base_.Remove(path); }
    void SyncDir(const std::string& dir) override {
        if (failSyncs_ || failFolderSyncs_)
            throw FileSystemError(EIO, dir, "injected folder sync failure");
        base_.SyncDir(dir);
        ++dirSyncs_;
    }
    FileStamp Stat(const std::string& path) override {
        Call("stat", path);
        return base_.Stat(path);
    }
    bool IsReadOnly(const std::string& path) override { return base_.IsReadOnly(path); }
    bool Exists(const std::string& path) override { return base_.Exists(path); }
    void MakeDir(const std::string& path) override { base_.MakeDir(path); }
    EntryKind KindOf(const std::string& path) override { return base_.KindOf(path); }
    std::string ReadLink(const std::string& path) override { return base_.ReadLink(path); }
    unsigned Mode(const std::string& path) override { return base_.Mode(path); }
    void SetMode(const std::string& path, unsigned mode) override { base_.SetMode(path, mode); }
    std::vector<std::string> List(const std::string& dir) override {
        if (!failListFor_.empty() && dir.find(failListFor_) != std::string::npos)
            throw FileSystemError(listCode_, dir, "injected list failure: " + dir);
        return base_.List(dir);
    }
    void RemoveDir(const std::string& path) override { base_.RemoveDir(path); }

  private:
    class FaultFile;
    // The real file under one of this env's files, for the base env's own calls.
    static File& Inner(File& file) {
        auto* fault = dynamic_cast<FaultFile*>(&file);
        return fault ? *fault->file_ : file;
    }

    class FaultFile : public File {
      public:
        FaultFile(FaultInjectionEnv& env, std::unique_ptr<File> file, std::string path)
            : env_(env), file_(std::move(file)), path_(std::move(path)) {}
        std::size_t Read(void* buffer, std::size_t n) override { return file_->Read(buffer, n); }
        std::size_t ReadAt(int64_t offset, void* buffer, std::size_t n) override {
            return file_->ReadAt(offset, buffer, n);
        }
        void Write(const void* buffer, std::size_t n) override {
            if (env_.writeBudget_) {
                int64_t& budget = *env_.writeBudget_;
                if (static_cast<int64_t>(n) > budget) {
                    const auto fits = static_cast<std::size_t>(budget);
                    if (fits > 0) file_->Write(buffer, fits);
                    env_.bytesWritten_ += budget;
                    budget = 0;
                    throw FileSystemError(ENOSPC, path_, "injected full disk: " + path_);
                }
                budget -= static_cast<int64_t>(n);
            }
            file_->Write(buffer, n);
            env_.bytesWritten_ += static_cast<int64_t>(n);
        }
        void Seek(int64_t offset) override { file_->Seek(offset); }
        int64_t Tell() override { return file_->Tell(); }
        int64_t Size() override { return file_->Size(); }
        void Truncate(int64_t size) override { file_->Truncate(size); }
        void Sync() override {
            env_.Call("sync", path_);
            if (env_.beforeSync_ && path_.find(env_.beforeSyncOf_) != std::string::npos) {
                env_.beforeSync_();
            }
            if (env_.failSyncs_) throw FileSystemError(EIO, path_, "injected sync failure");
            file_->Sync();
            ++env_.syncs_;
        }
        void Close() override { file_->Close(); }
        bool TryLockByte(int64_t byte, bool lock) override {
            const bool had = file_->TryLockByte(byte, lock);
            if (!had) ++env_.lockRefusals_;
            return had;
        }

      private:
        friend class FaultInjectionEnv;
        FaultInjectionEnv& env_;
        std::unique_ptr<File> file_;
        std::string path_;
    };

    void Call(const std::string& call, const std::string& path) {
        // A copy: the hook may replace itself while it runs.
        const Hook hook = hook_;
        if (hook) hook(call, path);
    }

    FileEnv& base_;
    Hook hook_;
    std::atomic<int> lockRefusals_{0};
    std::optional<int64_t> writeBudget_;
    bool failSyncs_ = false;
    bool failFolderSyncs_ = false;
    bool failRenames_ = false;
    int renameCode_ = EIO;
    std::string renameFolder_;
    bool crossDevice_ = false;
    std::string beforeSyncOf_;
    std::function<void()> beforeSync_;
    bool failCopies_ = false;
    int copyCode_ = EIO;
    std::optional<std::size_t> copyAtMost_;
    std::optional<int64_t> copySourceLeft_;
    int64_t bytesCopied_ = 0;
    int copies_ = 0;
    std::string failOpenFor_;
    int openCode_ = EACCES;
    std::string failListFor_;
    int listCode_ = EACCES;
    int64_t bytesWritten_ = 0;
    int syncs_ = 0;
    std::map<std::string, int> opens_;
    int dirSyncs_ = 0;
};

}  // namespace fileio
