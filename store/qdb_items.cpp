// TQDB: storing, replacing, reading, deleting, renaming and compacting items.
#include <algorithm>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "store/compression.h"
#include "store/qdb.h"
#include "store/qdb_busy_scope.h"
#include "store/qdb_file_error.h"
#include "store/qdb_format.h"
#include "store/qdb_section_copy.h"
#include "store/section_window.h"
#include "store/stored_key.h"
#include "store/temp_files.h"

namespace store {

namespace fmt = qdbformat;

// ---- The working data file

// Inside a handler: removes a temporary file that is no longer wanted and passes the error
// on, a file system error as the store's own.
void TQDB::RemoveTempAndRethrow(const std::string& temp) {
    try {
        env_.Remove(temp);
    } catch (...) {
    }
    try {
        throw;
    } catch (const FileSystemError& e) {
        RaiseFromFileSystem(e.code());
    }
}

// Made on the first change from the data section as it lies in the file; until then nothing
// is copied. A failure leaves the component reading the file as before.
void TQDB::MakeWorkingDataFile() {
    if (dataFile_) return;
    std::string name = MakeTempFileName(env_, fmt::kDataPrefix);
    if (name.empty()) RaiseIndexError(msg::kNoTempFile, fileName_);
    try {
        // The namer made the file empty; opening it without truncating keeps the file system
        // from forcing its contents to disk when it is closed.
        auto file = env_.Open(name, OpenMode::kReadWrite);
        if (!storedData_->CopyTo(*file)) RaiseInvalidFile();  // the file was cut short on disk
        dataFile_ = std::move(file);
        dataName_ = std::move(name);
    } catch (...) {
        RemoveTempAndRethrow(name);
    }
    storedData_.reset();
    dbFile_.reset();
}

// Where contents of the given size go at the end of the working data file. Offsets are
// 32-bit, so the data section may never pass 2^31 - 1 bytes.
int32_t TQDB::AppendOffset(int64_t size) {
    MakeWorkingDataFile();
    int64_t end = 0;
    try {
        end = dataFile_->Size();
    } catch (const FileSystemError&) {
        RaiseFileError(kErrGiven, msg::kUnableToExtend, fileName_);
    }
    if (end + size > fmt::kMaxSectionLength) {
        RaiseFileError(kErrGiven, msg::kUnableToExtend, fileName_);
    }
    return static_cast<int32_t>(end);
}

void TQDB::WriteStored(int32_t offset, const std::string& bytes) {
    MakeWorkingDataFile();
    try {
        dataFile_->Seek(offset);
        dataFile_->Write(bytes.data(), bytes.size());
    } catch (const FileSystemError& e) {
        RaiseFromFileSystem(e.code());
    }
}

std::string TQDB::ReadStored(const TIndex& index) {
    std::string bytes(static_cast<std::size_t>(index.Size), '\0');
    try {
        if (dataFile_) {
            dataFile_->Seek(index.Offset);
            if (!ReadExact(*dataFile_, bytes.data(), bytes.size())) RaiseInvalidFile();
        } else if (!storedData_->ReadAt(index.Offset, bytes.data(), bytes.size())) {
            RaiseInvalidFile();  // the file was cut short on disk since the open
        }
    } catch (const FileSystemError&) {
        RaiseInvalidFile();
    }
    return bytes;
}

// Contents that fit are written over the old ones; larger ones go to the end, leaving the
// old bytes dead until a compaction. The entry changes only once the bytes are written.
// While the file has entries that share stored bytes, every change goes to the end:
// writing in place would change the contents of another item too.
void TQDB::ChangeStored(TIndex& index, const std::string& bytes, int32_t flags) {
    const auto size = static_cast<int64_t>(bytes.size());
    const bool inPlace = index.Size >= size && !sharedStoredBytes_;
    const int32_t offset = inPlace ? index.Offset : AppendOffset(size);
    WriteStored(offset, bytes);
    index.Offset = offset;
    index.Size = static_cast<int32_t>(size);
    index.Flags = flags;
}

namespace {

// The bytes to store for contents and their compressed flag. The one place where items are
// compressed; EQDBNoCompress passes to the caller before anything is written.
const std::string& StoredForm(bool compression, const std::string& contents,
                              std::string& compressed, int32_t& flags) {
    flags = 0;
    if (!compression) return contents;
    compressed = CompressStream(contents);
    flags = kFlagCompressed;
    return compressed;
}

}  // namespace

// ---- Items

void TQDB::AddItem(const std::string& contents, const std::string& key) {
    CheckFile();
    if (readOnly_) return ReportReadOnly();
    const std::string k = StoredKey(key);
    int32_t position = 0;
    if (items_.FindKey(k, position)) RaiseIndexError(msg::kDuplicateKeys, fileName_);

    // The contents are written first: a failed write leaves no item behind.
    std::string compressed;
    int32_t flags = 0;
    const std::string& stored = StoredForm(compression_, contents, compressed, flags);
    const int32_t offset = AppendOffset(static_cast<int64_t>(stored.size()));
    MarkChanged();
    WriteStored(offset, stored);
    try {
        position = items_.AddIndex(k, TIndex{offset, static_cast<int32_t>(stored.size()), flags});
    } catch (const std::bad_alloc&) {
        RaiseIndexError(msg::kNotEnoughIndexMemory, fileName_);
    }
    currentIndex_ = position;
    currentKey_ = k;
    cache_.CacheItem(contents, k);
    Fire(OnAdded);
    if (updateDepth_ == 0) Fire(OnNavigate);
}

void TQDB::ChangeItem(const std::string& contents) {
    CheckFile();
    if (Count() == 0) return ReportNoData();
    if (readOnly_) return ReportReadOnly();
    if (!HasCurrentItem()) return ReportOutOfBounds();
    cache_.UncacheKey(currentKey_);
    std::string compressed;
    int32_t flags = 0;
    const std::string& stored = StoredForm(compression_, contents, compressed, flags);
    MakeWorkingDataFile();
    MarkChanged();
    ChangeStored(items_.Index(currentIndex_), stored, flags);
    cache_.CacheItem(contents, currentKey_);
    Fire(OnChanged);
}

void TQDB::ReadItem(std::string& target) {
    CheckFile();
    if (Count() == 0) return ReportNoData();
    if (!HasCurrentItem()) return ReportOutOfBounds();
    int32_t cached = 0;
    if (cache_.FindKey(currentKey_, cached)) {
        std::string contents;
        cache_.FetchCached(cached, contents);
        target = std::move(contents);
        return;
    }
    std::string contents;
    try {
        const TIndex& index = items_.Index(currentIndex_);
        std::string stored = ReadStored(index);
        // The flag decides, whatever Compression says now. Damaged stored bytes
        // (CorruptDataError), missing memory (EQDBNoCompress) and short reads all reach the
        // caller as a file that is not valid, naming the file.
        contents = (index.Flags & kFlagCompressed) ? ExpandStream(stored) : std::move(stored);
    } catch (const std::exception&) {
        RaiseInvalidFile();
    }
    cache_.CacheItem(contents, currentKey_);
    target = std::move(contents);
}

TQDB::FileOrder TQDB::ItemsInFileOrder(const std::function<bool(int32_t position)>& wanted) const {
    const int32_t count = items_.KeyCount();
    FileOrder order;
    order.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (!wanted || wanted(i)) order.emplace_back(items_.Index(i).Offset, i);
    }
    // Items mostly lie in key order already: then the check is all the sorting they need.
    if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
    return order;
}

void TQDB::VisitItemHeads(std::size_t maxBytes, const HeadVisitor& visit,
                          const std::function<bool(int32_t position)>& wanted) {
    CheckFile();
    VisitInFileOrder(ItemsInFileOrder(wanted), maxBytes, visit);
}

void TQDB::VisitInFileOrder(const FileOrder& order, std::size_t maxBytes,
                            const HeadVisitor& visit) {
    SectionWindow window;
    std::string expanded;
    for (const auto& [offset, position] : order) {
        const TIndex& index = items_.Index(position);
        if ((index.Flags & kFlagCompressed) || dataFile_) {
            try {
                std::string stored = ReadStored(index);
                expanded =
                    (index.Flags & kFlagCompressed) ? ExpandStream(stored) : std::move(stored);
            } catch (const std::exception&) {
                RaiseInvalidFile();
            }
            const auto size = static_cast<int64_t>(expanded.size());
            visit(position, std::string_view(expanded).substr(0, maxBytes), size);
            continue;
        }
        const std::optional<std::string_view> head =
            window.Bytes(offset, HeadLength(index.Size, maxBytes), storedData_->Length(),
                         [this](int64_t at, char* buffer, std::size_t n) {
                             return storedData_->ReadAt(at, buffer, n);
                         });
        if (!head) RaiseInvalidFile();
        visit(position, *head, index.Size);
    }
}

void TQDB::DeleteItem() {
    CheckNotBusy();
    Fire(BeforeDelete);
    [this] {
        CheckFile();
        if (readOnly_) return ReportReadOnly();
        if (Count() == 0) return ReportNoData();
        if (!HasCurrentItem()) return ReportOutOfBounds();
        editing_ = false;
        inserting_ = false;
        const int32_t position = currentIndex_;
        cache_.UncacheKey(currentKey_);
        MarkChanged();
        items_.DeleteIndex(position);
        if (position == 0) {
            // As after Rewind: the next MoveNext or LocateNextPrefix starts with the item
            // that took this one's place.
            currentIndex_ = -1;
            currentKey_.clear();
        } else {
            SetCurrentIndex(position - 1);
        }
        Fire(OnDeleted);
        RefreshBounds();
    }();
    Fire(AfterDelete);
}

void TQDB::RenameItem(const std::string& newKey) {
    CheckFile();
    if (readOnly_) return ReportReadOnly();
    if (Count() == 0) return ReportNoData();
    if (!HasCurrentItem()) return ReportOutOfBounds();
    const std::string k = StoredKey(newKey);
    int32_t found = 0;
    // The item's own key in other letter case is no conflict.
    if (items_.FindKey(k, found) && found != currentIndex_) {
        RaiseIndexError(msg::kDuplicateKeys, fileName_);
    }
    MarkChanged();
    HoldNavigate();
    try {
        const TIndex old = items_.Index(currentIndex_);
        const std::string oldKey = currentKey_;
        cache_.UncacheKey(oldKey);
        items_.DeleteIndex(currentIndex_);
        int32_t position = 0;
        try {
            position = items_.AddIndex(k, old);
        } catch (...) {
            currentIndex_ = items_.AddIndex(oldKey, old);
            throw;
        }
        currentIndex_ = position;
        currentKey_ = k;
    } catch (...) {
        --updateDepth_;
        throw;
    }
    ReleaseNavigate();
}

void TQDB::CompactData() {
    int32_t remembered = 0;
    {
        BusyScope busy(*this);
        if (!assigned_) throw EQDBNoFile(msg::kNoFile);
        if (readOnly_) return ReportReadOnly();
        remembered = currentIndex_;
        MakeWorkingDataFile();
        const std::string temp = MakeTempFileName(env_, fmt::kDataPrefix, FolderOf(dataName_));
        if (temp.empty()) RaiseIndexError(msg::kNoTempFile, fileName_);
        StartProgress(Count(), TProgressOrigin::kCompaction);
        MarkChanged();  // the packed data section changes even when no item did

        std::vector<int32_t> settingOffsets;
        std::vector<int32_t> itemOffsets;
        std::unique_ptr<File> compacted;
        try {
            compacted = env_.Open(temp, OpenMode::kReadWrite);  // made empty by the namer
            int64_t length = 0;
            auto copy = [&](const TIndex& index) {
                dataFile_->Seek(index.Offset);
                if (!CopySection(*dataFile_, *compacted, index.Size)) RaiseInvalidFile();
                const auto offset = static_cast<int32_t>(length);
                length += index.Size;
                return offset;
            };
            for (int32_t i = 0; i < settings_.KeyCount(); ++i) {
                settingOffsets.push_back(copy(settings_.Index(i)));
            }
            for (int32_t i = 0; i < Count(); ++i) {
                StepProgress(i + 1);
                itemOffsets.push_back(copy(items_.Index(i)));
            }
            env_.Rename(temp, dataName_);
        } catch (...) {
            compacted.reset();
            RemoveTempAndRethrow(temp);
        }
        // The compacted file is in place: only now do the entries point into it.
        dataFile_ = std::move(compacted);
        for (int32_t i = 0; i < settings_.KeyCount(); ++i) {
            settings_.Index(i).Offset = settingOffsets[i];
        }
        for (int32_t i = 0; i < Count(); ++i) items_.Index(i).Offset = itemOffsets[i];
        sharedStoredBytes_ = false;  // every entry has its own copy now
        EndProgress();
    }
    if (remembered > 0) SetCurrentIndex(remembered);
}

}  // namespace store
