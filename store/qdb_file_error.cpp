#include "store/qdb_file_error.h"

#include <cerrno>
#include <cstring>

#include "fileio/file_env.h"
#include "store/qdb_errors.h"

namespace store {

// The messages were written for a platform with its own error codes; here each errno is
// put with the message that tells the user the same thing. Errors with no such message keep
// their errno, so the "Unidentified problem" text still names the cause precisely.
int FileErrorCodeFromErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            return kErrDriveFull;
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return kErrInUse;
        case EMFILE:
        case ENFILE:
            return kErrNoHandles;
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return kErrNotReady;
        case ENOENT:
        case ENOTDIR:
            return kErrNotFound;
        default:
            return err;
    }
}

void RaiseFileError(int code, const std::string& text, const std::string& fileName,
                    const std::string& failedPath) {
    switch (code) {
        case kErrDriveFull:
            // Which drive: the database's, or the temporary folder's, where the working files
            // are.
            if (failedPath.empty()) throw EQDBFileError("The drive is full");
            throw EQDBFileError("The drive is full: " + failedPath + " could not be written");
        case kErrInUse:
            throw EQDBFileError(
                FormatMessage("The file %s seems to be in use by another program", fileName));
        case kErrNoHandles:
            throw EQDBFileError("No more file handles are available");
        case kErrNotReady:
            throw EQDBFileError("The drive you are trying to access is not ready");
        case kErrNotFound:
            throw EQDBFileError(FormatMessage("Could not find the file %s", fileName));
        case kErrGiven:
            throw EQDBFileError(FormatMessage(text, fileName));
        case EISDIR:
        case EACCES:
        case EPERM:
        case EROFS:
        case fileio::kErrNotRegularFile:
            // A folder, a FIFO or a device where the database should be, or a file or folder
            // that may not be written: say which file and why, not a bare number, so the user
            // can mend it.
            throw EQDBFileError(FormatMessage("Cannot open file %s", fileName) + ": " +
                                fileio::ErrorText(code));
        default:
            throw EQDBFileError(FormatMessage("Unidentified problem -  %s", std::to_string(code)));
    }
}

void RaiseIndexError(const std::string& text, const std::string& fileName) {
    throw EQDBIndexError(FormatMessage(text, fileName));
}

}  // namespace store
