// Buffered readers and writers of the index's two kinds of values: NUL-terminated texts
// and 32-bit little-endian integers, without a file call per value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "store/chunk_buffer.h"
#include "store/file_access.h"

namespace store {

// One pass over one file, either reading or writing, never both.
class TBFStream {
  public:
    // request: buffer size in bytes, or -1 for the file's size (see AllocChunkBuffer).
    TBFStream(FileEnv& env, const std::string& fileName, int32_t request, OpenMode mode);
    virtual ~TBFStream();  // flushes (errors swallowed: call Close to see them), closes
    TBFStream(const TBFStream&) = delete;
    TBFStream& operator=(const TBFStream&) = delete;

    // False at the end of the data (value left unchanged). A text with no NUL before the end
    // of the data, or one longer than the buffer holds, also gives False: never a loop.
    bool ReadText(std::string& text);  // cut to 255 bytes on a character boundary
    bool ReadInt32(int32_t& value);
    // Keys only: a longer text is cut to 255 bytes on a character boundary, and a NUL ends it,
    // so what is written is what ReadText gives back.
    void WriteText(const std::string& text);
    void WriteInt32(int32_t value);
    void FlushBuffer();
    int64_t Seek(int64_t offset);  // absolute; flushes first
    // Flushes and closes, throwing on any failure.
    void Close();

  protected:
    // Takes a file that is already open; path names it in errors.
    TBFStream(std::unique_ptr<File> file, std::string path, int32_t request);
    File& file() { return *file_; }
    const std::string& path() const { return path_; }
    // Throws when any write to the file has failed since the stream was made.
    void CheckWrites() const;
    // Drops unwritten bytes and closes the file without reporting anything.
    void Discard() noexcept;

  private:
    void Refill();
    void PutValue(const void* bytes, int32_t n);
    void WriteToFile(const void* bytes, std::size_t n);

    std::unique_ptr<File> file_;
    std::string path_;
    ChunkBuffer buffer_;
    int32_t capacity_ = 0;
    int32_t cursor_ = 0;
    int32_t valid_ = 0;
    bool dirty_ = false;
    int failedWrite_ = 0;  // errno of the first failed write, 0 while none failed
};

// Writes a fresh temporary file ("QDT") and puts it in place of the target only on Commit,
// which checks every write, syncs and renames. Destroyed without a successful Commit, it
// removes its temporary file and leaves the target untouched.
class TTempBFStream : public TBFStream {
  public:
    // Raises EQDBIndexError "Could not create a necessary temporary file" when no temporary
    // file can be made. folder: where the temporary file goes (default: the private
    // temporary folder).
    TTempBFStream(FileEnv& env, const std::string& target, const std::string& folder = {});
    ~TTempBFStream() override;
    void Commit();

  private:
    struct OpenTemp;  // the temporary file, removed again unless a stream takes it over
    static OpenTemp OpenTempFile(FileEnv& env, const std::string& folder);
    TTempBFStream(FileEnv& env, const std::string& target, OpenTemp temp);

    FileEnv& env_;
    std::string target_;
    std::string tempName_;
    bool committed_ = false;
};

}  // namespace store
