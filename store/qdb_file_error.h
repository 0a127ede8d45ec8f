// Turning failures of the file layer into the database's own errors and messages.
#pragma once

#include <string>

namespace store {

// Codes of RaiseFileError.
inline constexpr int kErrDriveFull = -101;
inline constexpr int kErrInUse = -5;
inline constexpr int kErrNoHandles = -4;
inline constexpr int kErrNotReady = -3;
inline constexpr int kErrNotFound = -2;
inline constexpr int kErrGiven = -1;

// The RaiseFileError code for an errno value.
int FileErrorCodeFromErrno(int err);

// Raises EQDBFileError with the message for the code: the table's text formatted with
// fileName; for -1 the given text formatted with fileName; for any other code "Unidentified
// problem -  %s" with the code as decimal text. A full drive also names failedPath, the file
// that could not be written (the database, or a working file in the temporary folder).
[[noreturn]] void RaiseFileError(int code, const std::string& text, const std::string& fileName,
                                 const std::string& failedPath = {});

// Raises EQDBIndexError with the text formatted with fileName.
[[noreturn]] void RaiseIndexError(const std::string& text, const std::string& fileName);

}  // namespace store
