// The programs' one door to the file system. Every file the database engine, the settings,
// the tree file and the network components touch goes through a FileEnv, so tests can swap in
// one that fails a chosen write, sync or rename.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fileio {

// The code of an open refused because the path names no regular file: a FIFO, a device, a
// socket or a folder under a file's name. Above every errno value.
inline constexpr int kErrNotRegularFile = 0x10000;

// The cause of a failed file call in words: strerror's text, or that of kErrNotRegularFile.
std::string ErrorText(int code);

// A failed file call: the errno it gave and the path it concerned. Callers turn these into
// their own error families.
class FileSystemError : public std::runtime_error {
  public:
    FileSystemError(int code, std::string path, const std::string& what)
        : std::runtime_error(what), code_(code), path_(std::move(path)) {}
    int code() const { return code_; }
    const std::string& path() const { return path_; }

  private:
    int code_;
    std::string path_;
};

// Identity and age of a file on disk, fine enough to see a second writer in the same second.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    int64_t size = 0;
    int64_t mtimeNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// An open file. Every call either does all it was asked or throws FileSystemError.
class File {
  public:
    virtual ~File() = default;
    // Reads up to n bytes at the current position; fewer only at the end of the file.
    virtual std::size_t Read(void* buffer, std::size_t n) = 0;
    // Reads up to n bytes at offset in one call where the system allows, leaving the
    // position as it was; fewer only at the end of the file. Safe to call from several
    // threads at once (the store reads one file from several threads this way).
    virtual std::size_t ReadAt(int64_t offset, void* buffer, std::size_t n) = 0;
    // Writes all n bytes at the current position (a short write throws, ENOSPC).
    virtual void Write(const void* buffer, std::size_t n) = 0;
    virtual void Seek(int64_t offset) = 0;  // absolute position
    virtual int64_t Tell() = 0;
    virtual int64_t Size() = 0;
    virtual void Truncate(int64_t size) = 0;
    virtual void Sync() = 0;
    // Closes and reports a failed close; the destructor closes silently when this was not
    // called.
    virtual void Close() = 0;
    // Takes (lock true) or gives back (false) the lock on one byte of the file without
    // waiting; false when another holder has it. The lock belongs to this open file, not to
    // the process: two opens in one program exclude each other, and the system lets go of it
    // when the holder dies or closes the file. Throws FileSystemError where the file cannot be
    // locked at all (a file system without locks).
    virtual bool TryLockByte(int64_t byte, bool lock) = 0;
};

// What a name itself stands for, a link not followed.
enum class EntryKind {
    kMissing,      // nothing of that name (or a folder on the way is missing)
    kRegularFile,  // a regular file
    kLink,         // a symbolic link, whatever it points at
    kOther,        // a folder, FIFO, device or socket
};

enum class OpenMode {
    kRead,             // existing file, read only
    kReadWrite,        // existing file, read and write
    kCreate,           // create or empty, read and write, mode 0600 for a new file
    kCreateExclusive,  // create a file that must not exist yet, mode 0600
};

class FileEnv {
  public:
    virtual ~FileEnv() = default;
    // Takes regular files only: anything else fails with kErrNotRegularFile at once, without
    // waiting (a FIFO without a writer cannot hold the program) and without reading or
    // writing it.
    virtual std::unique_ptr<File> Open(const std::string& path, OpenMode mode) = 0;
    // Opens the lock file at path for reading and writing, making it when missing with the
    // group of `like` (an existing file or folder) and read and write bits for exactly the
    // classes (owner, group, others) that may write `like`: whoever may write it may lock,
    // and nobody who may only read it can hold a lock that keeps a writer out. An existing
    // lock file of this user gets the same bits. Refuses what is not a regular file.
    virtual std::unique_ptr<File> OpenLockFile(const std::string& path,
                                               const std::string& like) = 0;
    // Atomically puts `from` in place of `to` (same file system); `to` may exist.
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    // Removes a file; a missing file is no error.
    virtual void Remove(const std::string& path) = 0;
    // Makes a rename or create inside the folder durable.
    virtual void SyncDir(const std::string& dir) = 0;
    // Stamp of a file; exists == false when it is missing.
    virtual FileStamp Stat(const std::string& path) = 0;
    // True when the file carries no write permission bit (the file's read-only attribute,
    // whoever runs the program).
    virtual bool IsReadOnly(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Creates a folder with mode 0700 (parents must exist); an existing one is no error.
    virtual void MakeDir(const std::string& path) = 0;
    // What the name itself is, without following a link.
    virtual EntryKind KindOf(const std::string& path) = 0;
    // The text of a symbolic link (what it points at, as written in it).
    virtual std::string ReadLink(const std::string& path) = 0;
    // The permission bits of an existing file (07777 mask); throws when it is missing.
    virtual unsigned Mode(const std::string& path) = 0;
    virtual void SetMode(const std::string& path, unsigned mode) = 0;
    // Copies up to n bytes of `from`, starting at fromOffset, to `to` at its current position
    // and moves `to`'s position past them; `from`'s position stays. The kernel copies them
    // where it can (copy_file_range; a file system that shares extents shares them instead
    // of copying), else they pass through a buffer. Returns how many bytes were copied: 0 only
    // when `from` ends at fromOffset; fewer than n when it ends earlier or the system copied
    // a part, and the caller asks again for the rest. A failed or refused write throws, as
    // Write does (ENOSPC for a full disk).
    virtual std::size_t CopyRange(File& from, int64_t fromOffset, File& to, std::size_t n) = 0;
    // Names of the entries of a folder (without "." and ".."), in no particular order.
    virtual std::vector<std::string> List(const std::string& dir) = 0;
    // Removes an empty folder; a folder that is missing or still holds files is no error.
    virtual void RemoveDir(const std::string& path) = 0;

    // The real file system.
    static FileEnv& Default();
};

}  // namespace fileio
