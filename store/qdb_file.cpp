// TQDB: opening a QDB file into working files and packing them back at close.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "fileio/file_replacement.h"
#include "store/chunk_buffer.h"
#include "store/qdb.h"
#include "store/qdb_busy_scope.h"
#include "store/qdb_file_error.h"
#include "store/qdb_format.h"
#include "store/qdb_index_reader.h"
#include "store/qdb_index_writer.h"
#include "store/qdb_password.h"
#include "store/qdb_section_copy.h"
#include "store/secure_wipe.h"
#include "store/temp_files.h"
#include "store/utf8.h"

namespace store {

namespace fmt = qdbformat;

namespace {

std::string FullPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const auto abs = std::filesystem::absolute(path, ec);
    if (ec) return path;
    return abs.lexically_normal().string();
}

std::size_t BaseNameStart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// A name whose file part has no extension gets ".QDB".
std::string WithDefaultExtension(const std::string& path) {
    if (path.find('.', BaseNameStart(path)) != std::string::npos) return path;
    return path + ".QDB";
}

std::string WithOnePrefix(const std::string& path) {
    std::string out = path;
    out.insert(BaseNameStart(path), "1.");
    return out;
}

// The text before the first NUL of a 4-byte marker.
std::string MarkerText(const char (&bytes)[fmt::kMarkerSize]) {
    return std::string(bytes, strnlen(bytes, fmt::kMarkerSize));
}

void WriteMarker(File& file, std::string_view letters) {
    char bytes[fmt::kMarkerSize] = {};
    std::memcpy(bytes, letters.data(), letters.size());
    file.Write(bytes, fmt::kMarkerSize);
}

// The per-chunk cipher of a file with a password; no transform for a plain file. The key
// must outlive the transform.
ChunkTransform CipherTransform(const std::optional<PasswordKey>& key) {
    if (!key) return {};
    return [&key](unsigned char* chunk, std::size_t n) { EncipherBuffer(chunk, n, *key); };
}

// Whether two entries' stored bytes overlap. A file written by this engine never has such
// entries; a damaged one may, and readers still get every item from it.
bool StoredRangesOverlap(std::vector<std::pair<int32_t, int32_t>>& ranges) {
    // Entries written in key order mostly lie in falling or rising offset order; only a file
    // of another order needs the sort.
    if (std::is_sorted(ranges.rbegin(), ranges.rend())) {
        std::reverse(ranges.begin(), ranges.end());
    } else if (!std::is_sorted(ranges.begin(), ranges.end())) {
        std::sort(ranges.begin(), ranges.end());
    }
    int64_t end = 0;
    for (const auto& [offset, size] : ranges) {
        if (offset < end) return true;
        end = int64_t{offset} + size;
    }
    return false;
}

struct LoadedEntry {
    std::string key;
    TIndex index;
};

}  // namespace

// ---- FileName

void TQDB::SetFileName(const std::string& name) {
    {
        BusyScope busy(*this);
        std::string next = name;
        if (expandedFileNames_ && !next.empty()) next = FullPath(next);
        if (FullPath(fileName_) == FullPath(next)) return;
        // A failed close raises here with the file still open and nothing lost.
        if (!fileName_.empty()) CloseFile();
        fileName_ = next.empty() ? std::string() : WithDefaultExtension(next);
        if (!fileName_.empty()) {
            try {
                OpenFile();
            } catch (...) {
                fileName_.clear();
                throw;
            }
        }
    }
    Fire(OnFileAssigned);
}

bool TQDB::UnchangedSinceOpen() const {
    if (!assigned_ || changed_) return false;
    try {
        return env_.Stat(fileName_) == stamp_;
    } catch (const FileSystemError&) {
        return false;
    }
}

// ---- Opening

void TQDB::OpenFile() {
    // A new file never inherits the previous file's comparison; the list is empty here.
    items_.SetCaseSensitive(false);
    try {
        // A file made here is packed at the close as before, also when nothing is added.
        const bool created = !env_.Exists(fileName_);
        if (created) CreateEmptyFile();
        LoadIndex();
        if (created) MarkChanged();
        assigned_ = true;
        RefreshBounds();
    } catch (const FileSystemError& e) {
        DiscardWorkingState();
        RaiseFromFileSystem(e);
    } catch (...) {
        DiscardWorkingState();
        throw;
    }
}

std::unique_ptr<fileio::FileReplacement> TQDB::NewFileReplacement() {
    try {
        return std::make_unique<fileio::FileReplacement>(
            env_, fileName_, [this](const std::string& folder) {
                return CreateTempFile(env_, fmt::kPackPrefix, folder);
            });
    } catch (const FileSystemError& e) {
        // Named with the cause, so the user can mend a folder that may not be written.
        RaiseFromFileSystem(e);
    }
}

void TQDB::CreateEmptyFile() {
    // Written beside the target and renamed into place, so a crash never leaves an empty
    // or partial file under the database's name. A dangling link gets the new file where
    // it points, and stays.
    const std::unique_ptr<fileio::FileReplacement> file = NewFileReplacement();
    file->Out().Write(fmt::kEmptyFile.data(), fmt::kEmptyFile.size());
    file->Commit();
}

// Checks the header and asks for the password of a file with a password marker. The file
// stays open until the close: items are read where they lie, and a file put in its place by
// another writer's rename is still read whole and consistent through it. Returns the index
// section.
StoredSection TQDB::UnpackFile() {
    stamp_ = env_.Stat(fileName_);
    if (env_.IsReadOnly(fileName_)) readOnly_ = true;

    dbFile_ = env_.Open(fileName_, OpenMode::kRead);
    File& qdb = *dbFile_;
    const int64_t fileSize = qdb.Size();
    auto invalid = [this]() { RaiseFileError(kErrGiven, msg::kInvalidFile, fileName_); };

    char marker[fmt::kMarkerSize];
    if (!ReadExact(qdb, marker, sizeof marker) || MarkerText(marker) != fmt::kFileMarker) {
        invalid();
    }
    int64_t header = fmt::kHeaderPlain;
    if (!ReadExact(qdb, marker, sizeof marker)) invalid();
    std::optional<PasswordKey> key;
    if (MarkerText(marker) == fmt::kPasswordMarker) {
        Sha1Digest verifier;
        if (!ReadExact(qdb, verifier.data(), verifier.size())) invalid();
        if (password_.empty() && OnDemandPassword) {
            OnDemandPassword(password_);
            if (password_.size() > fmt::kMaxPasswordBytes) {
                std::string cut = CutUtf8(password_, fmt::kMaxPasswordBytes);
                SecureWipe(password_);
                password_ = std::move(cut);
            }
        }
        if (!MatchesVerifier(password_, verifier)) throw EQDBInvalidPW(msg::kInvalidPassword);
        key.emplace(PasswordKey::OfPassword(password_));
        header = fmt::kHeaderWithPassword;
    } else {
        qdb.Seek(header);
    }

    int32_t dataLength = 0;
    // The data section, the index marker and the index length must all lie inside the file.
    if (!ReadInt32LE(qdb, dataLength) || dataLength < 0 ||
        header + 4 + int64_t{dataLength} + 8 > fileSize) {
        invalid();
    }
    qdb.Seek(header + 4 + int64_t{dataLength});
    int32_t indexLength = 0;
    if (!ReadExact(qdb, marker, sizeof marker) || MarkerText(marker) != fmt::kIndexMarker) {
        invalid();
    }
    if (!ReadInt32LE(qdb, indexLength) || indexLength < 4 ||
        header + 12 + int64_t{dataLength} + indexLength > fileSize) {
        invalid();
    }
    // Both sections are deciphered chunk by chunk, cut exactly as the writer cut them.
    storedData_ = std::make_unique<StoredSection>(qdb, header + 4, dataLength, key);
    return StoredSection(qdb, header + 12 + int64_t{dataLength}, indexLength, key);
}

void TQDB::LoadIndex() {
    StoredSection indexSection = UnpackFile();
    const int64_t indexLength = indexSection.Length();
    const int64_t dataLength = storedData_->Length();
    try {
        IndexSectionReader reader(indexSection);
        int32_t count = 0;
        // Every entry takes at least 13 bytes, so the length bounds the count.
        if (!reader.ReadInt32(count) || count < 0 ||
            count > (indexLength - 4) / fmt::kMinEntrySize) {
            RaiseInvalidFile();
        }
        StartProgress(count, TProgressOrigin::kIndexLoad);
        std::vector<LoadedEntry> items;
        std::vector<std::pair<int32_t, int32_t>> ranges;  // offset and size of every entry
        // Room for the count the file gives (bounded by the section's length); reserving only
        // saves regrowth, so a damaged count that asks too much is read on without it.
        try {
            items.reserve(static_cast<std::size_t>(count));
            ranges.reserve(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
        }
        for (int32_t i = 1; i <= count; ++i) {
            LoadedEntry e;
            if (!reader.ReadText(e.key) || !reader.ReadInt32(e.index.Offset) ||
                !reader.ReadInt32(e.index.Size) || !reader.ReadInt32(e.index.Flags)) {
                RaiseInvalidFile();
            }
            const TIndex& x = e.index;
            if (x.Offset < 0 || x.Size < 0 || int64_t{x.Offset} + x.Size > dataLength ||
                (x.Flags & ~fmt::kKnownFlags) != 0) {
                RaiseInvalidFile();
            }
            if (x.Size > 0) ranges.emplace_back(x.Offset, x.Size);
            if (x.Flags & kFlagSetting) {
                settings_.AddIndex(e.key, x);
            } else {
                items.push_back(std::move(e));
            }
            StepProgress(i);
        }
        sharedStoredBytes_ = StoredRangesOverlap(ranges);
        ApplyCaseSensitiveSetting();

        // Item entries stand in descending key order. A file that breaks the order (written
        // in byte order, or under another locale's order) is sorted here rather than
        // trusted, so that look-ups still work in it. Only the sorted list changes: the file
        // is written in this order with the session's first change, and a session that only
        // reads leaves it as it is.
        std::reverse(items.begin(), items.end());
        auto less = [this](const LoadedEntry& a, const LoadedEntry& b) {
            return items_.Compare(a.key, b.key) < 0;
        };
        bool ordered = true;
        for (std::size_t i = 1; i < items.size() && ordered; ++i) {
            ordered = less(items[i - 1], items[i]);
        }
        if (!ordered) {
            std::stable_sort(items.begin(), items.end(), less);
            for (std::size_t i = 1; i < items.size(); ++i) {
                if (!less(items[i - 1], items[i])) RaiseInvalidFile();  // duplicate keys
            }
        }
        items_.ReserveKeys(static_cast<int32_t>(items.size()));
        items_.SetSorted(false);
        for (LoadedEntry& e : items) items_.AddIndexMoved(std::move(e.key), e.index);
        items_.SetSorted(true);

        currentIndex_ = 0;
        settingIndex_ = 0;
        currentKey_ = Count() > 0 ? items_.KeyText(0) : std::string();
        EndProgress();
    } catch (const EQDBListError&) {
        items_.SetSorted(true);
        RaiseInvalidFile();
    } catch (const std::length_error&) {
        items_.SetSorted(true);
        RaiseInvalidFile();
    } catch (const std::bad_alloc&) {
        items_.SetSorted(true);
        RaiseIndexError(msg::kNotEnoughIndexMemory, fileName_);
    } catch (...) {
        items_.SetSorted(true);
        throw;
    }
}

void TQDB::ApplyCaseSensitiveSetting() {
    int32_t position = 0;
    if (!settings_.FindKey(fmt::kCaseSensitiveSetting, position)) return;
    const std::string value = ReadStored(settings_.Index(position));
    items_.SetCaseSensitive(value.size() == 1 && value[0] == 1);
}

// ---- Closing

void TQDB::CloseFile() {
    SaveIndex();
    RefreshBounds();
}

void TQDB::SaveIndex() {
    lastWritten_.clear();
    const int32_t n = Count();
    StartProgress(n, TProgressOrigin::kIndexSave);
    if (readOnly_ || !saveOnClose_ || !changed_) {
        // Nothing is written: the QDB file keeps the index that fits its data section, and a
        // session that only read leaves the file's bytes, time stamp and inode as they were.
        for (int32_t i = 0; i < n; ++i) StepProgress(i);
    } else {
        // The key lists stay intact until the new file is in place, so a failed close
        // loses nothing and can be repeated.
        try {
            PackFile();
        } catch (const FileSystemError& e) {
            RaiseFromFileSystem(e);
        }
    }
    DiscardWorkingState();
    EndProgress();
}

// The index goes straight into the file being packed: the working index file is only read
// at open, so writing it again first would cost a copy, a sync and a rename for nothing.
void TQDB::WriteIndexSection(File& out, const ChunkTransform& encipher,
                             const Relocation* relocation) {
    int64_t length = 4;
    for (const TIndexList* list : {&settings_, &items_}) {
        for (int32_t i = 0; i < list->KeyCount(); ++i) {
            length += static_cast<int64_t>(list->KeyText(i).size()) + fmt::kMinEntrySize;
        }
    }
    if (length > fmt::kMaxSectionLength) {
        RaiseFileError(kErrGiven, msg::kUnableToExtend, fileName_);
    }
    WriteInt32LE(out, static_cast<int32_t>(length));
    IndexSectionWriter writer(out, length, encipher);
    auto writeEntry = [&writer](const std::string& key, const TIndex& x, int32_t offset) {
        writer.WriteText(key);
        writer.WriteInt32(offset);
        writer.WriteInt32(x.Size);
        writer.WriteInt32(x.Flags);
    };
    // Settings first, then items, each in descending key order.
    writer.WriteInt32(settings_.KeyCount() + items_.KeyCount());
    for (int32_t i = settings_.KeyCount() - 1; i >= 0; --i) {
        const TIndex& x = settings_.Index(i);
        writeEntry(settings_.KeyText(i), x, relocation ? relocation->settings[i] : x.Offset);
    }
    int32_t position = 0;
    for (int32_t i = items_.KeyCount() - 1; i >= 0; --i, ++position) {
        StepProgress(position);
        const TIndex& x = items_.Index(i);
        writeEntry(items_.KeyText(i), x, relocation ? relocation->items[i] : x.Offset);
    }
    writer.Finish();
}

std::string TQDB::ConflictFreeTarget() {
    if (env_.Stat(fileName_) == stamp_) return fileName_;
    bool ok = false;
    if (BeforeOverWrite) BeforeOverWrite(ok);
    if (ok) return fileName_;
    // Someone else wrote the file since it was opened: keep their version and write
    // beside it.
    std::string target = fileName_;
    do {
        target = WithOnePrefix(target);
    } while (env_.Exists(target));
    return target;
}

// The data section as the close writes it when nothing compacts it.
DataSectionMap TQDB::CurrentLayout() const {
    return dataFile_ ? layout_ : DataSectionMap(storedData_->Length());
}

// Dead bytes (contents replaced by larger ones, tails of shorter ones, deleted contents) are
// dropped at the close once they exceed half the live bytes and 64 KiB: a file then never
// holds much more than one and a half times what it stores, and a small file, or one with a
// few dead bytes, keeps its layout.
bool TQDB::WorthCompacting(const DataSectionMap& layout) const {
    constexpr int64_t kDeadBytesFloor = 64 * 1024;
    int64_t live = 0;
    for (const TIndexList* list : {&settings_, &items_}) {
        for (int32_t i = 0; i < list->KeyCount(); ++i) live += list->Index(i).Size;
    }
    const int64_t dead = layout.Length() - live;
    return dead > kDeadBytesFloor && dead > live / 2;
}

// The section without its dead bytes: the entries keep the order in which they lie, so that
// neighbours stay neighbours and their ranges are copied together.
DataSectionMap TQDB::CompactedLayout(const DataSectionMap& layout, Relocation& relocation) const {
    struct Entry {
        int32_t offset;
        int32_t size;
        bool setting;
        int32_t position;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(settings_.KeyCount() + items_.KeyCount()));
    for (int32_t i = 0; i < settings_.KeyCount(); ++i) {
        entries.push_back({settings_.Index(i).Offset, settings_.Index(i).Size, true, i});
    }
    for (int32_t i = 0; i < items_.KeyCount(); ++i) {
        entries.push_back({items_.Index(i).Offset, items_.Index(i).Size, false, i});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    relocation.settings.assign(static_cast<std::size_t>(settings_.KeyCount()), 0);
    relocation.items.assign(static_cast<std::size_t>(items_.KeyCount()), 0);
    DataSectionMap compacted;
    for (const Entry& e : entries) {
        (e.setting ? relocation.settings : relocation.items)[e.position] =
            static_cast<int32_t>(compacted.Length());
        layout.ForEachPiece(e.offset, e.size, [&compacted](const DataSectionMap::Piece& piece) {
            compacted.Append(piece.source, piece.from, piece.length);
        });
    }
    return compacted;
}

// One piece of the new data section, copied inside the kernel from the old file or from the
// working file.
void TQDB::CopyPiece(const DataSectionMap::Piece& piece, File& out) {
    const bool inFile = piece.source == DataSectionMap::Source::kFile;
    File& from = inFile ? *dbFile_ : *dataFile_;
    const int64_t at = inFile ? storedData_->Start() + piece.from : piece.from;
    if (!CopyRangeExact(env_, from, at, out, piece.length)) RaiseInvalidFile();
}

void TQDB::WriteDataSection(File& out, const DataSectionMap& layout,
                            const std::optional<PasswordKey>& key) {
    const int64_t length = layout.Length();
    if (length > fmt::kMaxSectionLength) {
        RaiseFileError(kErrGiven, msg::kUnableToExtend, fileName_);
    }
    WriteInt32LE(out, static_cast<int32_t>(length));
    if (!key) {
        // Unless compacted, the old section stands where it stood, changed here and there and
        // followed by what was appended. It then goes over in one copy and the changed bytes
        // over it: a copy cut into pieces takes longer to make and to sync.
        const int64_t oldLength = storedData_->Length();
        bool inPlace = length >= oldLength;
        layout.ForEachPiece(0, length, [&](const DataSectionMap::Piece& piece) {
            inPlace = inPlace &&
                      (piece.source == DataSectionMap::Source::kWork || piece.at == piece.from);
        });
        if (!inPlace) {
            layout.ForEachPiece(0, length,
                                [&](const DataSectionMap::Piece& piece) { CopyPiece(piece, out); });
            return;
        }
        const int64_t sectionStart = out.Tell();
        if (!CopyRangeExact(env_, *dbFile_, storedData_->Start(), out, oldLength)) {
            RaiseInvalidFile();
        }
        layout.ForEachPiece(0, length, [&](const DataSectionMap::Piece& piece) {
            if (piece.source == DataSectionMap::Source::kFile) return;
            out.Seek(sectionStart + piece.at);
            CopyPiece(piece, out);
        });
        out.Seek(sectionStart + length);
        return;
    }
    // Enciphered bytes depend on where they stand in their chunk and on the chunk's length,
    // and chunks are cut by the section's length. A whole chunk of the old file that stands
    // whole at the same place in a chunk of the new one, with chunks of the same length, is
    // therefore already enciphered as it must be and is copied as it lies; every other chunk
    // is put together in clear, enciphered and written.
    const int64_t chunk = SectionChunkSize(length);
    const int64_t oldLength = storedData_->Length();
    const bool sameChunks = SectionChunkSize(oldLength) == chunk;
    ChunkBuffer buffer = AllocFullChunkBuffer(static_cast<int32_t>(chunk));
    for (int64_t at = 0; at < length; at += chunk) {
        const int64_t n = std::min(chunk, length - at);
        std::optional<DataSectionMap::Piece> whole;
        layout.ForEachPiece(at, n, [&](const DataSectionMap::Piece& piece) {
            if (piece.length == n) whole = piece;
        });
        if (sameChunks && n == chunk && whole && whole->source == DataSectionMap::Source::kFile &&
            whole->from % chunk == 0 && whole->from + chunk <= oldLength) {
            CopyPiece(*whole, out);
            continue;
        }
        auto* bytes = buffer.data.get();
        ReadPieces(layout, at, n, reinterpret_cast<char*>(bytes));
        EncipherBuffer(bytes, static_cast<std::size_t>(n), *key);
        out.Write(bytes, static_cast<std::size_t>(n));
    }
}

void TQDB::PackFile() {
    // Packed in the database's own folder, so the finished file is renamed into place and
    // the old one is never seen half written; through a link the file it points at is
    // replaced and the link stays. A failure removes the new file.
    const std::unique_ptr<fileio::FileReplacement> pack = NewFileReplacement();
    File& out = pack->Out();
    WriteMarker(out, fmt::kFileMarker);
    // A file opened with a password is written back in the same format: its marker, the
    // verifier (never the key itself), and both sections enciphered chunk by chunk.
    std::optional<PasswordKey> key;
    if (!password_.empty()) {
        WriteMarker(out, fmt::kPasswordMarker);
        const Sha1Digest verifier = PasswordVerifier(password_);
        out.Write(verifier.data(), verifier.size());
        key.emplace(PasswordKey::OfPassword(password_));
    }

    // The entries keep their offsets until the new file is in place, so a failed close can be
    // repeated.
    DataSectionMap layout = CurrentLayout();
    Relocation relocation;
    const bool compact = WorthCompacting(layout);
    if (compact) layout = CompactedLayout(layout, relocation);
    WriteDataSection(out, layout, key);

    WriteMarker(out, fmt::kIndexMarker);
    WriteIndexSection(out, CipherTransform(key), compact ? &relocation : nullptr);

    // The new file takes the old one's permissions (a database shared through its group stays
    // shared, also when the new file goes beside it under a "1." name) and is synced.
    pack->Finish();
    // The file's identity is checked after the sync, right before the rename, so a file
    // replaced while the new one was written is kept and the new one goes beside it.
    const std::string target = ConflictFreeTarget();
    if (target == fileName_) {
        pack->RenameOver(pack->Replaced());
    } else if (FolderOf(target) == FolderOf(pack->Replaced())) {
        pack->RenameOver(target);
    } else {
        MoveFileReplacing(env_, pack->Temporary(), target);  // beside a link into another folder
        pack->Release();
    }
    fileName_ = target;
    lastWritten_ = target;
    stamp_ = env_.Stat(target);
    pack->SyncFolder();
}

// Drops the open file's working files and in-memory state without writing anything.
void TQDB::DiscardWorkingState() {
    storedData_.reset();
    dbFile_.reset();
    DropWorkingDataFile();
    items_.EmptyAndClear();
    settings_.EmptyAndClear();
    cache_.ClearCache();
    // Forgotten at every close and failed open, so the next file with a password asks again.
    SecureWipe(password_);
    assigned_ = false;
    currentIndex_ = 0;
    currentKey_.clear();
    settingIndex_ = 0;
    sharedStoredBytes_ = false;
    changed_ = false;
}

}  // namespace store
