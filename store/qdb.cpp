// TQDB: construction, properties, reports and progress.
#include "store/qdb.h"

#include <cerrno>

#include "store/qdb_busy_scope.h"
#include "store/qdb_file_error.h"
#include "store/qdb_format.h"
#include "store/utf8.h"

namespace store {

TQDB::TQDB(FileEnv& env) : env_(env) {
    items_.SetSorted(true);
    settings_.SetSorted(true);
}

TQDB::~TQDB() {
    if (fileName_.empty()) return;
    try {
        CloseFile();
    } catch (const std::exception& e) {
        // The changes cannot be kept; the old file is as it was. Leave nothing behind.
        DiscardWorkingState();
        // Runs after the cleanup, so a handler that throws, whose exception is swallowed here,
        // cannot leave the working state behind.
        if (OnCloseError) {
            try {
                OnCloseError(e);
            } catch (...) {
            }
        }
    } catch (...) {
        // OnCloseError takes only a std::exception, so anything else thrown is dropped after the
        // cleanup.
        DiscardWorkingState();
    }
}

std::string TQDB::AboutAuthor() const {
    return "Corrim Vesk document store";
}

void TQDB::SetCacheSize(int32_t n) {
    cache_.SetLimit(n);
}

void TQDB::SetFilter(const std::string& filter) {
    filter_ = CutUtf8(filter, qdbformat::kMaxFilterBytes);
}

void TQDB::SetUseGrepMatch(bool v) {
    useGrepMatch_ = v;
    keyFilter_ = ChooseKeyFilter(v);
}

void TQDB::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    RefreshBounds();
}

void TQDB::Cancel() {
    editing_ = false;
    inserting_ = false;
    RefreshBounds();
}

void TQDB::Edit() {
    editing_ = true;
    RefreshBounds();
}

void TQDB::Insert() {
    inserting_ = true;
    RefreshBounds();
}

// ---- Checks and reports

void TQDB::CheckNotBusy() const {
    if (busy_) throw EQDBBusy(kBusyMessage);
}

void TQDB::CheckFile() const {
    // Busy comes first, so a hook calling in mid-operation gets EQDBBusy even while no file is
    // assigned.
    CheckNotBusy();
    if (!assigned_) throw EQDBNoFile(msg::kNoFile);
}

void TQDB::ReportNoData() {
    // A handler that returns hands control back to the caller, which must then stop by itself;
    // EQDBNoData is raised only without one.
    if (WarnNoData) return WarnNoData();
    throw EQDBNoData(FormatMessage(msg::kFileEmpty, fileName_));
}

void TQDB::ReportOutOfBounds() {
    if (WarnOutOfBounds) return WarnOutOfBounds();
    throw EQDBOutOfBounds(msg::kOutOfBounds);
}

void TQDB::ReportReadOnly() {
    if (WarnReadOnly) return WarnReadOnly();
    throw EQDBReadOnly(FormatMessage(msg::kReadOnly, fileName_));
}

void TQDB::RaiseFromFileSystem(const fileio::FileSystemError& error) const {
    // The error's own path goes along when it has one, since the failing file need not be the
    // database.
    RaiseFileError(FileErrorCodeFromErrno(error.code()), "", fileName_,
                   error.path().empty() ? fileName_ : error.path());
}

void TQDB::RaiseInvalidFile() const {
    RaiseIndexError(msg::kInvalidFile, fileName_);
}

// ---- Progress: a report at every step-th position, the events pumped first.

void TQDB::StartProgress(int32_t n, TProgressOrigin kind) {
    // The added 1 keeps the step above zero for short lists, as StepProgress divides by it. With n
    // = 100 the step is 11, and positions 0, 11, 22 up to 99 report 0, 10, 20 up to 90 percent.
    progressStep_ = n / 10 + 1;
    progressKind_ = kind;
}

void TQDB::StepProgress(int32_t position) {
    if (position % progressStep_ != 0) return;
    if (ProcessMessages) ProcessMessages();
    if (ProgressUpdate)
        ProgressUpdate(static_cast<int>(int64_t{position} * 10 / progressStep_), progressKind_);
}

void TQDB::EndProgress() {
    // The closing report is 0, not 100, under the kind StartProgress set.
    if (ProgressUpdate) ProgressUpdate(0, progressKind_);
}

}  // namespace store
