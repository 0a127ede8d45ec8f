#include "store/bf_stream.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "store/qdb_errors.h"
#include "store/temp_files.h"
#include "store/utf8.h"

namespace store {

namespace {

constexpr std::size_t kMaxText = 255;
constexpr int32_t kTempBufferRequest = 32768;

int32_t RequestFor(File& file, int32_t request) {
    if (request != -1) return request;
    const int64_t size = file.Size();
    return size > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(size);
}

}  // namespace

TBFStream::TBFStream(FileEnv& env, const std::string& fileName, int32_t request, OpenMode mode)
    : TBFStream(env.Open(fileName, mode), fileName, request) {}

TBFStream::TBFStream(std::unique_ptr<File> file, std::string path, int32_t request)
    : file_(std::move(file)), path_(std::move(path)) {
    buffer_ = AllocChunkBuffer(RequestFor(*file_, request));
    // The last byte is never data, so a text found in the buffer always has its NUL.
    capacity_ = buffer_.size - 1;
    FlushBuffer();
}

TBFStream::~TBFStream() {
    if (!file_) return;
    try {
        FlushBuffer();
        file_->Close();
    } catch (...) {
        // Close() is the way to learn of a failure; a destructor cannot report one.
    }
}

void TBFStream::WriteToFile(const void* bytes, std::size_t n) {
    if (!file_) throw FileSystemError(EBADF, path_, "write to closed stream " + path_);
    try {
        file_->Write(bytes, n);
    } catch (const FileSystemError& e) {
        if (failedWrite_ == 0) failedWrite_ = e.code() != 0 ? e.code() : EIO;
        throw;
    } catch (...) {
        if (failedWrite_ == 0) failedWrite_ = EIO;
        throw;
    }
}

void TBFStream::FlushBuffer() {
    if (dirty_) {
        dirty_ = false;
        try {
            WriteToFile(buffer_.data.get(), static_cast<std::size_t>(cursor_));
        } catch (...) {
            // The failure is remembered for CheckWrites; the bytes are not offered again, so
            // a later flush cannot write them twice.
            std::memset(buffer_.data.get(), 0, static_cast<std::size_t>(buffer_.size));
            cursor_ = valid_ = capacity_;
            throw;
        }
    }
    std::memset(buffer_.data.get(), 0, static_cast<std::size_t>(buffer_.size));
    cursor_ = capacity_;
    valid_ = capacity_;
}

void TBFStream::Refill() {
    if (!file_) throw FileSystemError(EBADF, path_, "read from closed stream " + path_);
    int64_t unread = 0;
    if (dirty_) {
        FlushBuffer();
    } else {
        // Bytes of the last fill not yet consumed are read again from the file.
        unread = valid_ - cursor_;
    }
    std::memset(buffer_.data.get(), 0, static_cast<std::size_t>(buffer_.size));
    if (unread != 0) file_->Seek(file_->Tell() - unread);
    cursor_ = 0;
    valid_ = 0;
    valid_ =
        static_cast<int32_t>(file_->Read(buffer_.data.get(), static_cast<std::size_t>(capacity_)));
}

bool TBFStream::ReadText(std::string& text) {
    for (;;) {
        if (cursor_ < valid_) {
            const char* start = reinterpret_cast<const char*>(buffer_.data.get()) + cursor_;
            const auto* nul = static_cast<const char*>(
                std::memchr(start, 0, static_cast<std::size_t>(valid_ - cursor_)));
            if (nul) {
                const auto len = static_cast<std::size_t>(nul - start);
                text = CutUtf8(std::string_view(start, len), kMaxText);
                cursor_ += static_cast<int32_t>(len) + 1;
                return true;
            }
        }
        // A short fill means the file has no more data. A text that starts the buffer and
        // still does not end in it is longer than the buffer: refilling would find the same.
        if (valid_ < capacity_ || cursor_ == 0) return false;
        Refill();
    }
}

bool TBFStream::ReadInt32(int32_t& value) {
    for (;;) {
        if (valid_ - cursor_ >= 4) {
            const unsigned char* p = buffer_.data.get() + cursor_;
            const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 |
                               static_cast<uint32_t>(p[3]) << 24;
            value = static_cast<int32_t>(v);
            cursor_ += 4;
            return true;
        }
        if (valid_ < capacity_ || cursor_ == 0) return false;
        Refill();
    }
}

void TBFStream::PutValue(const void* bytes, int32_t n) {
    if (!file_) throw FileSystemError(EBADF, path_, "write to closed stream " + path_);
    if (n > capacity_) {
        // Only a buffer shrunk by low memory is smaller than one value; it goes straight out.
        FlushBuffer();
        WriteToFile(bytes, static_cast<std::size_t>(n));
        return;
    }
    // A value is never split across two loads of the buffer.
    if (cursor_ + n > capacity_) {
        FlushBuffer();
        cursor_ = 0;
    }
    std::memcpy(buffer_.data.get() + cursor_, bytes, static_cast<std::size_t>(n));
    cursor_ += n;
    dirty_ = true;
}

void TBFStream::WriteText(const std::string& text) {
    std::string_view t = text;
    t = t.substr(0, t.find('\0'));
    const std::string key = CutUtf8(t, kMaxText);
    PutValue(key.c_str(), static_cast<int32_t>(key.size()) + 1);  // with its NUL
}

void TBFStream::WriteInt32(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    PutValue(bytes, 4);
}

int64_t TBFStream::Seek(int64_t offset) {
    FlushBuffer();
    if (!file_) throw FileSystemError(EBADF, path_, "seek in closed stream " + path_);
    file_->Seek(offset);
    return offset;
}

void TBFStream::CheckWrites() const {
    if (failedWrite_ != 0)
        throw FileSystemError(failedWrite_, path_,
                              "write " + path_ + ": " + std::strerror(failedWrite_));
}

void TBFStream::Close() {
    if (!file_) return;
    FlushBuffer();
    CheckWrites();
    file_->Close();
    file_.reset();
}

void TBFStream::Discard() noexcept {
    dirty_ = false;
    file_.reset();
}

// The temporary file owned until a stream takes it over: a stream that cannot be made
// leaves no file behind.
struct TTempBFStream::OpenTemp {
    FileEnv* env = nullptr;
    std::unique_ptr<File> file;
    std::string name;

    ~OpenTemp() {
        if (name.empty()) return;
        file.reset();
        try {
            env->Remove(name);
        } catch (...) {
        }
    }
};

TTempBFStream::OpenTemp TTempBFStream::OpenTempFile(FileEnv& env, const std::string& folder) {
    std::string name =
        folder.empty() ? MakeTempFileName(env, "QDT") : MakeTempFileName(env, "QDT", folder);
    if (name.empty()) throw EQDBIndexError(msg::kNoTempFile);
    std::unique_ptr<File> file;
    try {
        file = env.Open(name, OpenMode::kCreate);
    } catch (...) {
        try {
            env.Remove(name);
        } catch (...) {
        }
        throw;
    }
    return OpenTemp{&env, std::move(file), std::move(name)};
}

TTempBFStream::TTempBFStream(FileEnv& env, const std::string& target, const std::string& folder)
    : TTempBFStream(env, target, OpenTempFile(env, folder)) {}

TTempBFStream::TTempBFStream(FileEnv& env, const std::string& target, OpenTemp temp)
    : TBFStream(std::move(temp.file), temp.name, kTempBufferRequest),
      env_(env),
      target_(target),
      tempName_(std::exchange(temp.name, {})) {}

TTempBFStream::~TTempBFStream() {
    if (committed_) return;
    Discard();
    try {
        env_.Remove(tempName_);
    } catch (...) {
    }
}

void TTempBFStream::Commit() {
    if (committed_) return;
    Close();  // flushes and reports a failed write, also one the caller ignored
    CheckWrites();
    // Syncs the file before the rename and the folder after it.
    MoveFileReplacing(env_, tempName_, target_);
    committed_ = true;
}

}  // namespace store
