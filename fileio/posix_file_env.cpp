// FileEnv over the POSIX file calls: the real file system of the running program.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "fileio/file_env.h"

namespace fileio {

namespace {

[[noreturn]] void Fail(int code, const std::string& path, const char* call) {
    throw FileSystemError(code, path, std::string(call) + " " + path + ": " + ErrorText(code));
}

// A descriptor opened without waiting becomes a blocking one again once it is known to be a
// regular file (reads and writes of regular files never wait on a writer anyway).
void TakeRegularFileOnly(int fd, const std::string& path) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        Fail(code, path, "stat");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(S_ISDIR(st.st_mode) ? EISDIR : kErrNotRegularFile, path, "open");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

class PosixFile : public File {
  public:
    PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    std::size_t Read(void* buffer, std::size_t n) override {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        // A read may deliver less than asked before the end (signals, pipes); only 0 means
        // the end of the file.
        while (done < n) {
            const ssize_t got = ::read(Fd(), out + done, n - done);
            if (got < 0) {
                if (errno == EINTR) continue;
                Fail(errno, path_, "read");
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::size_t ReadAt(int64_t offset, void* buffer, std::size_t n) override {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(Fd(), out + done, n - done,
                                        static_cast<off_t>(offset + static_cast<int64_t>(done)));
            if (got < 0) {
                if (errno == EINTR) continue;
                Fail(errno, path_, "read");
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    void Write(const void* buffer, std::size_t n) override {
        const auto* in = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            const ssize_t put = ::write(Fd(), in + done, n - done);
            if (put < 0) {
                if (errno == EINTR) continue;
                Fail(errno, path_, "write");
            }
            // A write that takes nothing would loop for ever; the disk is full.
            if (put == 0) Fail(ENOSPC, path_, "write");
            done += static_cast<std::size_t>(put);
        }
    }

    void Seek(int64_t offset) override {
        if (::lseek(Fd(), static_cast<off_t>(offset), SEEK_SET) < 0) Fail(errno, path_, "seek");
    }

    int64_t Tell() override {
        const off_t pos = ::lseek(Fd(), 0, SEEK_CUR);
        if (pos < 0) Fail(errno, path_, "seek");
        return pos;
    }

    int64_t Size() override {
        struct stat st;
        if (::fstat(Fd(), &st) != 0) Fail(errno, path_, "stat");
        return st.st_size;
    }

    void Truncate(int64_t size) override {
        if (::ftruncate(Fd(), static_cast<off_t>(size)) != 0) Fail(errno, path_, "truncate");
    }

    void Sync() override {
        if (::fsync(Fd()) != 0) Fail(errno, path_, "sync");
    }

    void Close() override {
        if (fd_ < 0) return;
        const int fd = fd_;
        fd_ = -1;
        // The descriptor is gone after close even when it reports an error (Linux), so it is
        // never retried.
        if (::close(fd) != 0 && errno != EINTR) Fail(errno, path_, "close");
    }

    bool TryLockByte(int64_t byte, bool lock) override {
        struct flock request {};
        request.l_type = lock ? F_WRLCK : F_UNLCK;
        request.l_whence = SEEK_SET;
        request.l_start = static_cast<off_t>(byte);
        request.l_len = 1;
        // Locks of the open file, not of the process (see File::TryLockByte).
        if (::fcntl(Fd(), F_OFD_SETLK, &request) == 0) return true;
        if (errno == EAGAIN || errno == EACCES) return false;
        Fail(errno, path_, "lock");
    }

    int Fd() const {
        if (fd_ < 0) Fail(EBADF, path_, "use of closed file");
        return fd_;
    }
    const std::string& Path() const { return path_; }

    // The block size of the file's file system when it can share blocks between files (a
    // copy there shares whole blocks rather than copying them); 0 when it cannot. Asked once.
    int64_t SharedBlockSize() {
        if (sharedBlockSize_ < 0) {
            struct statfs fs;
            sharedBlockSize_ = 0;
            if (::fstatfs(Fd(), &fs) == 0 && SharesBlocks(static_cast<long>(fs.f_type)))
                sharedBlockSize_ = fs.f_bsize;
        }
        return sharedBlockSize_;
    }

  private:
    static bool SharesBlocks(long type) {
        constexpr long kBcachefs = 0xca451a4e;
        return type == BTRFS_SUPER_MAGIC || type == XFS_SUPER_MAGIC || type == OCFS2_SUPER_MAGIC ||
               type == kBcachefs;
    }

    int fd_;
    int64_t sharedBlockSize_ = -1;
    std::string path_;
};

int FlagsFor(OpenMode mode) {
    switch (mode) {
        case OpenMode::kRead:
            return O_RDONLY;
        case OpenMode::kReadWrite:
            return O_RDWR;
        case OpenMode::kCreate:
            return O_RDWR | O_CREAT | O_TRUNC;
        case OpenMode::kCreateExclusive:
            return O_RDWR | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

// The lock file's bits for a model of the given mode: read and write for each class that may
// write the model, and for the owner in any case (a read-only database is still read under
// the lock).
mode_t LockFileMode(mode_t model) {
    mode_t mode = 0600;
    if (model & S_IWGRP) mode |= 0060;
    if (model & S_IWOTH) mode |= 0006;
    return mode;
}

bool StatPath(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Fail(errno, path, "stat");
}

// The most one copy_file_range call moves (the kernel's own limit is a little below 2 GiB).
constexpr std::size_t kMaxKernelCopy = std::size_t{1} << 30;

// Copies smaller than this are not worth a look at block boundaries.
constexpr std::size_t kWorthSharing = 64 * 1024;

// Errors with which the kernel declines a copy that plain reads and writes can still make:
// files on two file systems, a file system without the call, an older kernel.
bool KernelCopyDeclined(int code) {
    return code == EXDEV || code == EINVAL || code == ENOSYS || code == EOPNOTSUPP ||
           code == ENOTSUP || code == EBADF;
}

// The copy through a buffer, for files that are not plain descriptors or a kernel that
// declines.
std::size_t CopyThroughBuffer(File& from, int64_t fromOffset, File& to, std::size_t n) {
    std::vector<char> buffer(std::min<std::size_t>(n, std::size_t{1} << 20));
    std::size_t done = 0;
    while (done < n) {
        const std::size_t want = std::min(buffer.size(), n - done);
        const std::size_t got =
            from.ReadAt(fromOffset + static_cast<int64_t>(done), buffer.data(), want);
        if (got == 0) break;
        to.Write(buffer.data(), got);
        done += got;
        if (got < want) break;  // the end of `from`
    }
    return done;
}

class PosixFileEnv : public FileEnv {
  public:
    std::size_t CopyRange(File& from, int64_t fromOffset, File& to, std::size_t n) override {
        if (n == 0) return 0;
        auto* in = dynamic_cast<PosixFile*>(&from);
        auto* out = dynamic_cast<PosixFile*>(&to);
        if (in == nullptr || out == nullptr) return CopyThroughBuffer(from, fromOffset, to, n);
        std::size_t want = std::min(n, kMaxKernelCopy);
        // Blocks are shared whole only. When both ends of a large copy stand at the same place
        // inside a block, the piece up to the next block boundary goes alone, so that the rest
        // starts on a boundary at both ends and can be shared. Elsewhere a copy goes in as few
        // calls as it can: cut in two, it takes longer to copy and to sync.
        if (want >= kWorthSharing) {
            const int64_t block = out->SharedBlockSize();
            const int64_t into = block > 0 ? fromOffset % block : 0;
            if (into != 0 && want > static_cast<std::size_t>(2 * block) &&
                out->Tell() % block == into)
                want = static_cast<std::size_t>(block - into);
        }
        loff_t at = fromOffset;
        for (;;) {
            const ssize_t got = ::copy_file_range(in->Fd(), &at, out->Fd(), nullptr, want, 0);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno == EINTR) continue;
            if (!KernelCopyDeclined(errno)) Fail(errno, out->Path(), "copy to");
            return CopyThroughBuffer(from, fromOffset, to, want);
        }
    }

    std::unique_ptr<File> Open(const std::string& path, OpenMode mode) override {
        int flags = FlagsFor(mode);
        // O_TRUNC would empty whatever the name stands for before its kind is known: the
        // file is emptied only once it is known to be a regular one.
        const bool truncate = (flags & O_TRUNC) != 0;
        flags &= ~O_TRUNC;
        int fd;
        do {
            fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) Fail(errno == ENXIO ? kErrNotRegularFile : errno, path, "open");
        TakeRegularFileOnly(fd, path);
        auto file = std::make_unique<PosixFile>(fd, path);
        if (truncate) file->Truncate(0);
        return file;
    }

    std::unique_ptr<File> OpenLockFile(const std::string& path, const std::string& like) override {
        struct stat model;
        if (::stat(like.c_str(), &model) != 0) Fail(errno, like, "stat");
        const mode_t mode = LockFileMode(model.st_mode);
        constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        int fd;
        do {
            fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, mode);
        } while (fd < 0 && errno == EINTR);
        const bool made = fd >= 0;
        if (!made && errno == EEXIST) {
            do {
                fd = ::open(path.c_str(), kFlags);
            } while (fd < 0 && errno == EINTR);
        }
        if (fd < 0)
            Fail(errno == ENXIO || errno == ELOOP ? kErrNotRegularFile : errno, path, "open");
        TakeRegularFileOnly(fd, path);
        if (!made) {
            // A lock file made by an older version (or before the database's mode changed)
            // is brought to the database's classes; one of another user stays as it is.
            struct stat st;
            if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0777) != mode)
                ::fchmod(fd, mode);
        }
        if (made) {
            // The creation mask may have taken the group's bits; the group is the model's
            // where the user belongs to it (otherwise the system refuses, and the file keeps
            // the user's).
            ::fchmod(fd, mode);
            if (model.st_gid != ::getegid()) {
                [[maybe_unused]] const int ignored =
                    ::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
            }
        }
        return std::make_unique<PosixFile>(fd, path);
    }

    void Rename(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) Fail(errno, from, "rename");
    }

    void Remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail(errno, path, "remove");
    }

    void SyncDir(const std::string& dir) override {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) Fail(errno, dir, "open folder");
        const int rc = ::fsync(fd);
        const int code = errno;
        ::close(fd);
        // Some file systems cannot sync a folder at all; there is nothing more to make durable.
        if (rc != 0 && code != EINVAL && code != EROFS) Fail(code, dir, "sync folder");
    }

    FileStamp Stat(const std::string& path) override {
        struct stat st;
        FileStamp stamp;
        if (!StatPath(path, st)) return stamp;
        stamp.exists = true;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return stamp;
    }

    bool IsReadOnly(const std::string& path) override {
        // The permission bits, not access(): root may write anything, yet a file without any
        // write bit is still meant to stay as it is.
        struct stat st;
        if (!StatPath(path, st)) return false;
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }

    bool Exists(const std::string& path) override {
        struct stat st;
        return StatPath(path, st);
    }

    void MakeDir(const std::string& path) override {
        if (::mkdir(path.c_str(), 0700) == 0) return;
        const int code = errno;
        struct stat st;
        if (code == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
        Fail(code == EEXIST ? ENOTDIR : code, path, "make folder");
    }

    EntryKind KindOf(const std::string& path) override {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return EntryKind::kMissing;
            Fail(errno, path, "stat");
        }
        if (S_ISLNK(st.st_mode)) return EntryKind::kLink;
        return S_ISREG(st.st_mode) ? EntryKind::kRegularFile : EntryKind::kOther;
    }

    std::string ReadLink(const std::string& path) override {
        std::vector<char> text(256);
        for (;;) {
            const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
            if (n < 0) Fail(errno, path, "read link");
            if (static_cast<std::size_t>(n) < text.size())
                return std::string(text.data(), static_cast<std::size_t>(n));
            text.resize(text.size() * 2);
        }
    }

    unsigned Mode(const std::string& path) override {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) Fail(errno, path, "stat");
        return st.st_mode & 07777;
    }

    void SetMode(const std::string& path, unsigned mode) override {
        if (::chmod(path.c_str(), mode & 07777) != 0) Fail(errno, path, "chmod");
    }

    std::vector<std::string> List(const std::string& dir) override {
        DIR* d = ::opendir(dir.c_str());
        if (d == nullptr) Fail(errno, dir, "open folder");
        std::vector<std::string> names;
        errno = 0;
        while (const dirent* entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
            errno = 0;
        }
        const int code = errno;
        ::closedir(d);
        if (code != 0) Fail(code, dir, "read folder");
        return names;
    }

    void RemoveDir(const std::string& path) override {
        if (::rmdir(path.c_str()) == 0) return;
        if (errno != ENOENT && errno != ENOTEMPTY && errno != EEXIST)
            Fail(errno, path, "remove folder");
    }
};

}  // namespace

std::string ErrorText(int code) {
    if (code == kErrNotRegularFile) return "Not a regular file";
    return std::strerror(code);
}

FileEnv& FileEnv::Default() {
    static PosixFileEnv env;
    return env;
}

}  // namespace fileio
