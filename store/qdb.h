// TQDB: one database file of keyed items and setting items. Opening reads the header and the
// index and reads items where they lie in the file, through a descriptor held until the close.
// What a change writes goes to a small working file in the private temporary folder; nothing
// of the file is copied before the close. Closing builds a new file beside the old one from
// the old file's unchanged ranges (copied inside the kernel) and the working file's bytes,
// syncs it and renames it into place. A close after no change writes nothing.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/cache_list.h"
#include "store/data_section_map.h"
#include "store/file_access.h"
#include "store/index_list.h"
#include "store/key_filter.h"
#include "store/qdb_errors.h"
#include "store/qdb_section_copy.h"
#include "store/qdb_stored_section.h"

namespace fileio {
class FileReplacement;
}

namespace store {

// Refused because the database is in the middle of another operation (a call from an event
// hook that runs inside a long operation).
class EQDBBusy : public EQDBError {
  public:
    using EQDBError::EQDBError;
};

// Kind of a progress report.
enum class TProgressOrigin {
    kIndexLoad = 0,
    kIndexSave = 1,
    kUnused = 2,
    kCompaction = 3,
    kKeyListing = 4,
};

class TQDB {
  public:
    using TNotifyEvent = std::function<void()>;

    explicit TQDB(FileEnv& env = FileEnv::Default());
    // Closes an open file (which writes it). Never throws: a failure goes to OnCloseError,
    // and the working files are removed all the same.
    ~TQDB();
    TQDB(const TQDB&) = delete;
    TQDB& operator=(const TQDB&) = delete;

    // ---- The file (opening and closing)
    const std::string& FileName() const { return fileName_; }
    // The file door this component's files go through.
    FileEnv& Env() const { return env_; }
    // Closes the open file and opens the named one (created when missing); "" only closes.
    // A failed open leaves no file and FileName empty; a failed close raises and leaves the
    // file open with nothing lost, so the close can be tried again.
    void SetFileName(const std::string& name);
    void Close() { SetFileName(""); }
    bool FileAssigned() const { return assigned_; }
    // The file that the last close wrote ("1." + name when the file changed on disk while
    // open); empty when that close wrote nothing.
    const std::string& LastWrittenFileName() const { return lastWritten_; }
    // True while the open file is as this component found it: nothing changed through it, and
    // on disk neither written nor replaced since the open (same identity, size and time), so
    // that what was read of it still holds.
    bool UnchangedSinceOpen() const;

    // ---- Properties
    std::string AboutAuthor() const;
    void SetAboutAuthor(const std::string&) {}  // read-only in effect
    std::string AboutVersion() const { return "2.11"; }
    void SetAboutVersion(const std::string&) {}  // read-only in effect
    bool AggressiveUpdate() const { return aggressiveUpdate_; }
    void SetAggressiveUpdate(bool v) { aggressiveUpdate_ = v; }
    int32_t CacheFrequency() const { return cache_.HitPercentage(); }
    void SetCacheFrequency(int32_t) { cache_.ResetCounters(); }
    int32_t CacheSize() const { return cache_.Limit(); }
    void SetCacheSize(int32_t n);
    // Items written while it is on are stored compressed (flag bit 1); setting items never
    // are. Reading follows each item's flag, whatever this says.
    bool Compression() const { return compression_; }
    void SetCompression(bool v) { compression_ = v; }
    // A key filter text, cut to 255 bytes. While it is not empty, MoveFirst, MoveLast,
    // MoveNext, MovePrior, ListKeys and the bound checks pass over the keys it rejects.
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& filter);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    bool SaveOnClose() const { return saveOnClose_; }
    void SetSaveOnClose(bool v) { saveOnClose_ = v; }
    bool ExpandedFileNames() const { return expandedFileNames_; }
    void SetExpandedFileNames(bool v) { expandedFileNames_ = v; }
    bool UseGrepMatch() const { return useGrepMatch_; }
    // Chooses the key filter: the grep-style matcher when true, the wildcard filter when false.
    void SetUseGrepMatch(bool v);

    // ---- Position state
    int32_t Count() const { return items_.KeyCount(); }
    int32_t CurrentIndex() const { return currentIndex_; }
    const std::string& CurrentKey() const { return currentKey_; }
    // BOF and EOF (EOF is a macro of the C library, hence the spelling).
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }

    // ---- Items (contents are bytes)
    void AddItem(const std::string& contents, const std::string& key);
    void ChangeItem(const std::string& contents);
    // Sets target to the current item's contents (untouched when a Warn event stood in).
    void ReadItem(std::string& target);
    // Calls visit for every item that wanted accepts (every item when wanted is empty) with
    // its key position, at most the first maxBytes bytes of its contents and the whole
    // contents' size, in the order the items lie in the file: a reader of many items then
    // reads the file front to back in large pieces instead of asking for each item apart, and
    // nothing goes through the item cache. The current item stays. Errors as ReadItem.
    using HeadVisitor = std::function<void(int32_t position, std::string_view head, int64_t size)>;
    void VisitItemHeads(std::size_t maxBytes, const HeadVisitor& visit,
                        const std::function<bool(int32_t position)>& wanted = {});
    // The same, with the file's plain items read by up to `threads` threads at once, each
    // taking runs of the items in file order in turn and reading them through its own
    // window: visit is then called from several threads at once (never for one item twice),
    // and what it shares the caller must guard. wanted is asked on the calling thread before
    // any read; meanwhile the calling thread calls whileWaiting (if set) every few
    // milliseconds and nothing else. Compressed items and a file changed since the open are
    // visited as VisitItemHeads does, on the calling thread. Errors as ReadItem; what visit
    // or whileWaiting throws stops the reads and reaches the caller once every thread has
    // ended.
    void VisitItemHeadsInParallel(std::size_t maxBytes, int threads, const HeadVisitor& visit,
                                  const std::function<void()>& whileWaiting = {},
                                  const std::function<bool(int32_t position)>& wanted = {});
    void DeleteItem();
    void RenameItem(const std::string& newKey);
    void CompactData();

    // ---- Setting items (a key space of their own, always case-insensitive)
    void AddSetting(const std::string& data, const std::string& key);
    void ChangeSetting(const std::string& data);
    bool SettingExists(const std::string& key);
    std::string ReadSetting();
    int32_t SettingSize();
    bool ReadSettingBool(const std::string& key);
    int32_t ReadSettingInt(const std::string& key);
    std::string ReadSettingString(const std::string& key);
    void WriteSettingInt(const std::string& key, int32_t value);
    void WriteSettingString(const std::string& key, const std::string& text);

    // ---- Navigation
    bool LocateKey(const std::string& key);
    bool LocateNextPrefix(const std::string& prefix);
    void Rewind();
    void SetCurrentIndex(int32_t position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrior();
    // Replaces list with the keys in key order (those the Filter accepts).
    void ListKeys(std::vector<std::string>& list);
    // Calls visit with each key ListKeys would list, in the same order, copying none.
    void VisitKeys(const std::function<void(const std::string& key)>& visit);
    std::string KeyAt(int32_t position);

    // The editing marks: set and cleared, read by nothing else.
    void Cancel();
    void Edit();
    void Insert();
    void Post() { Cancel(); }

    // ---- Events (an unassigned event is skipped)
    TNotifyEvent OnFileAssigned;
    // Asked while a file with a password marker is opened: the handler sets the password
    // (at most 255 bytes are used), which is kept until the close so that the file is
    // written back in its own format, then wiped. Unassigned, the password stays empty and
    // the open fails with EQDBInvalidPW. The password marker exists for compatibility of the
    // file format; its keystream keeps nothing confidential.
    std::function<void(std::string& password)> OnDemandPassword;
    std::function<void(bool& ok)> BeforeOverWrite;
    TNotifyEvent OnAdded;
    TNotifyEvent OnChanged;
    TNotifyEvent BeforeDelete;
    TNotifyEvent OnDeleted;
    TNotifyEvent AfterDelete;
    TNotifyEvent OnFound;
    TNotifyEvent OnNavigate;
    std::function<void(int percent, TProgressOrigin kind)> ProgressUpdate;
    // Each of these, when assigned, stands in for its exception: the operation returns quietly.
    TNotifyEvent WarnNoData;
    TNotifyEvent WarnOutOfBounds;
    TNotifyEvent WarnReadOnly;
    // Lets the program handle pending events at each progress step.
    std::function<void()> ProcessMessages;
    // Receives what the destructor's close raised (the destructor never throws).
    std::function<void(const std::exception&)> OnCloseError;

  private:
    friend class BusyScope;

    // Life cycle of a file
    void OpenFile();
    // The new file that takes the place of the database's file: a "QDD" temporary file in
    // the folder of the file replaced (a link is followed), renamed over it when complete.
    // A link to anything but a regular file, or a folder where no file can be made, is
    // refused with the database's name and the cause.
    std::unique_ptr<fileio::FileReplacement> NewFileReplacement();
    void CreateEmptyFile();
    StoredSection UnpackFile();
    void LoadIndex();
    void ApplyCaseSensitiveSetting();
    void CloseFile();
    void SaveIndex();
    // New offsets of the entries when the close writes the data section compacted.
    struct Relocation {
        std::vector<int32_t> settings;
        std::vector<int32_t> items;
    };
    void WriteIndexSection(File& out, const ChunkTransform& encipher, const Relocation* relocation);
    void PackFile();
    DataSectionMap CurrentLayout() const;
    bool WorthCompacting(const DataSectionMap& layout) const;
    DataSectionMap CompactedLayout(const DataSectionMap& layout, Relocation& relocation) const;
    void WriteDataSection(File& out, const DataSectionMap& layout,
                          const std::optional<PasswordKey>& key);
    void CopyPiece(const DataSectionMap::Piece& piece, File& out);
    void ReadPieces(const DataSectionMap& layout, int64_t at, int64_t n, char* buffer);
    std::string ConflictFreeTarget();
    void DiscardWorkingState();
    void MarkChanged() { changed_ = true; }

    // Checks and reports; the Report functions return when a Warn event stood in.
    void CheckNotBusy() const;
    void CheckFile() const;
    void ReportNoData();
    void ReportOutOfBounds();
    void ReportReadOnly();
    // The file layer's failure as the database's error; the file it failed on is named where
    // the message would not say it (a full disk: the working file in the temporary folder).
    [[noreturn]] void RaiseFromFileSystem(const fileio::FileSystemError& error) const;
    [[noreturn]] void RaiseInvalidFile() const;

    // Working data file
    void MakeWorkingDataFile();
    void DropWorkingDataFile();
    [[noreturn]] void RemoveTempAndRethrow(const std::string& temp);
    int32_t AppendOffset(int64_t size);
    void WriteStored(int32_t offset, const std::string& bytes);
    std::string ReadStored(const TIndex& index);
    // The wanted items' (offset, position) pairs in the order they lie in the file.
    using FileOrder = std::vector<std::pair<int64_t, int32_t>>;
    FileOrder ItemsInFileOrder(const std::function<bool(int32_t position)>& wanted) const;
    void VisitInFileOrder(const FileOrder& order, std::size_t maxBytes, const HeadVisitor& visit);
    void ChangeStored(TIndex& index, const std::string& bytes, int32_t flags);

    // Navigation helpers
    bool FilterAccepts(const std::string& key) const;
    bool HasCurrentItem() const;
    void RefreshBounds();
    void HoldNavigate() { ++updateDepth_; }
    void ReleaseNavigate();

    // Progress
    void StartProgress(int32_t n, TProgressOrigin kind);
    void StepProgress(int32_t position);
    void EndProgress();

    static void Fire(const TNotifyEvent& e) {
        if (e) e();
    }

    FileEnv& env_;
    TIndexList items_;
    TIndexList settings_;
    TCacheList cache_;

    std::string fileName_;
    std::string lastWritten_;
    bool assigned_ = false;
    // Something the close must write: an item, a setting or the key order changed, or the
    // open made the file. A close without it leaves the file as it is.
    bool changed_ = false;
    FileStamp stamp_;
    // The database file as opened, and its data section read in place, until the close.
    std::unique_ptr<File> dbFile_;
    std::unique_ptr<StoredSection> storedData_;
    // From the first change on: the working file, which holds every byte written since the
    // open (workLength_ of them, back to back), and the map of the data section as the close
    // will write it.
    std::string dataName_;
    std::unique_ptr<File> dataFile_;
    int64_t workLength_ = 0;
    DataSectionMap layout_;
    std::string password_;
    // Some entries of the open file share stored bytes (only a damaged file has them).
    bool sharedStoredBytes_ = false;

    int32_t currentIndex_ = 0;
    std::string currentKey_;
    int32_t settingIndex_ = 0;
    bool bof_ = false;
    bool eof_ = false;
    bool editing_ = false;
    bool inserting_ = false;
    int32_t updateDepth_ = 0;

    int32_t progressStep_ = 1;
    TProgressOrigin progressKind_ = TProgressOrigin::kIndexLoad;

    bool busy_ = false;

    bool aggressiveUpdate_ = false;
    bool compression_ = false;
    std::string filter_;
    bool readOnly_ = false;
    bool saveOnClose_ = true;
    bool expandedFileNames_ = true;
    bool useGrepMatch_ = false;
    KeyFilterFunction keyFilter_ = ChooseKeyFilter(false);
};

}  // namespace store
