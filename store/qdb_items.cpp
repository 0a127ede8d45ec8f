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
        RaiseFromFileSystem(e);
    }
}

// Made empty on the first change: the data section stays where it lies in the file, and the
// working file takes only what is written from now on. A failure leaves the component reading
// the file as before.
void TQDB::MakeWorkingDataFile() {
    if (dataFile_) return;
    // The close copies the file's unchanged ranges; a file cut short on disk since the open
    // can give them no more, so the change is refused at once rather than at the close.
    try {
        if (dbFile_->Size() < storedData_->Start() + storedData_->Length()) RaiseInvalidFile();
    } catch (const FileSystemError&) {
        RaiseInvalidFile();
    }
    std::string name = MakeTempFileName(env_, fmt::kDataPrefix);
    if (name.empty()) RaiseIndexError(msg::kNoTempFile, fileName_);
    try {
        // The namer made the file empty; opening it without truncating keeps the file system
        // from forcing its contents to disk when it is closed.
        auto file = env_.Open(name, OpenMode::kReadWrite);
        layout_ = DataSectionMap(storedData_->Length());
        dataFile_ = std::move(file);
        dataName_ = std::move(name);
        workLength_ = 0;
    } catch (...) {
        RemoveTempAndRethrow(name);
    }
}

void TQDB::DropWorkingDataFile() {
    dataFile_.reset();
    if (!dataName_.empty()) {
        try {
            env_.Remove(dataName_);
        } catch (...) {
        }
    }
    dataName_.clear();
    workLength_ = 0;
    layout_ = DataSectionMap();
}

// Where contents of the given size go at the end of the data section. Offsets are 32-bit, so
// the data section may never pass 2^31 - 1 bytes.
int32_t TQDB::AppendOffset(int64_t size) {
    MakeWorkingDataFile();
    const int64_t end = layout_.Length();
    if (end + size > fmt::kMaxSectionLength) {
        RaiseFileError(kErrGiven, msg::kUnableToExtend, fileName_);
    }
    return static_cast<int32_t>(end);
}

// The bytes go to the end of the working file, and only once they are there does the map say
// that the section's range lies there: a failed write changes no item.
void TQDB::WriteStored(int32_t offset, const std::string& bytes) {
    MakeWorkingDataFile();
    try {
        dataFile_->Seek(workLength_);
        dataFile_->Write(bytes.data(), bytes.size());
    } catch (const FileSystemError& e) {
        // A working file that holds nothing yet and maps the file as it lies is not needed:
        // it goes, and the component reads the file as before the change.
        if (workLength_ == 0 && layout_.PieceCount() <= 1 &&
            layout_.Length() == storedData_->Length()) {
            DropWorkingDataFile();
        }
        RaiseFromFileSystem(e);
    }
    layout_.Overlay(offset, static_cast<int64_t>(bytes.size()), workLength_);
    workLength_ += static_cast<int64_t>(bytes.size());
}

// Reads the section's bytes [at, at + n) through the map: the file's ranges in place, the
// rest from the working file.
void TQDB::ReadPieces(const DataSectionMap& layout, int64_t at, int64_t n, char* buffer) {
    layout.ForEachPiece(at, n, [&](const DataSectionMap::Piece& piece) {
        char* into = buffer + (piece.at - at);
        const auto length = static_cast<std::size_t>(piece.length);
        const bool read = piece.source == DataSectionMap::Source::kFile
                              ? storedData_->ReadAt(piece.from, into, length)
                              : dataFile_->ReadAt(piece.from, into, length) == length;
        if (!read) RaiseInvalidFile();  // the file was cut short on disk since the open
    });
}

std::string TQDB::ReadStored(const TIndex& index) {
    std::string bytes(static_cast<std::size_t>(index.Size), '\0');
    try {
        if (dataFile_) {
            ReadPieces(layout_, index.Offset, index.Size, bytes.data());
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

// Compacts the map, not the bytes: the entries get their new offsets, settings first and then
// items in key order, and the map sends each new range to where its bytes lie now. Only the
// bytes in the working file are copied, into a new working file that takes its place, so a
// compaction after a deletion costs no copy of the database file; the close copies the file's
// ranges into their new places.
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
        DataSectionMap compactedLayout;
        int64_t compactedWork = 0;
        std::unique_ptr<File> compacted;
        try {
            compacted = env_.Open(temp, OpenMode::kReadWrite);  // made empty by the namer
            auto copy = [&](const TIndex& index) {
                const auto offset = static_cast<int32_t>(compactedLayout.Length());
                layout_.ForEachPiece(
                    index.Offset, index.Size, [&](const DataSectionMap::Piece& piece) {
                        if (piece.source == DataSectionMap::Source::kFile) {
                            compactedLayout.Append(piece.source, piece.from, piece.length);
                            return;
                        }
                        if (!CopyRangeExact(env_, *dataFile_, piece.from, *compacted,
                                            piece.length)) {
                            RaiseInvalidFile();
                        }
                        compactedLayout.Append(piece.source, compactedWork, piece.length);
                        compactedWork += piece.length;
                    });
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
        // The compacted working file is in place: only now do the entries point into it.
        dataFile_ = std::move(compacted);
        workLength_ = compactedWork;
        layout_ = std::move(compactedLayout);
        for (int32_t i = 0; i < settings_.KeyCount(); ++i) {
            settings_.Index(i).Offset = settingOffsets[i];
        }
        for (int32_t i = 0; i < Count(); ++i) items_.Index(i).Offset = itemOffsets[i];
        sharedStoredBytes_ = false;  // every entry has its own range now
        EndProgress();
    }
    if (remembered > 0) SetCurrentIndex(remembered);
}

}  // namespace store
