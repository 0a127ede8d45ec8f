// The exception family of the document store. Every failure of the database engine reaches
// its callers as one of these, carrying the message the user will see.
#pragma once

#include <stdexcept>
#include <string>

namespace store {

// Base of every database error; never raised itself.
class EQDBError : public std::runtime_error {
  public:
    explicit EQDBError(const std::string& message) : std::runtime_error(message) {}
};

// Key list errors (sorted lists, capacity, memory).
class EQDBListError : public EQDBError {
  public:
    using EQDBError::EQDBError;
};

// File-level failures; see RaiseFileError.
class EQDBFileError : public EQDBError {
  public:
    using EQDBError::EQDBError;
};

// Index and structure errors; base of the four reported conditions below.
class EQDBIndexError : public EQDBError {
  public:
    using EQDBError::EQDBError;
};

class EQDBOutOfBounds : public EQDBIndexError {
  public:
    using EQDBIndexError::EQDBIndexError;
};

class EQDBNoData : public EQDBIndexError {
  public:
    using EQDBIndexError::EQDBIndexError;
};

class EQDBReadOnly : public EQDBIndexError {
  public:
    using EQDBIndexError::EQDBIndexError;
};

class EQDBNoFile : public EQDBIndexError {
  public:
    using EQDBIndexError::EQDBIndexError;
};

// A wrong or missing password when a file with a password marker is opened.
class EQDBInvalidPW : public EQDBError {
  public:
    using EQDBError::EQDBError;
};

// No memory for the compression buffers.
class EQDBNoCompress : public EQDBError {
  public:
    using EQDBError::EQDBError;
};

// A setting read under a key that has no setting item.
class EQDBBadKey : public EQDBError {
  public:
    using EQDBError::EQDBError;
};

// Message texts shared by more than one raiser.
namespace msg {
inline constexpr const char* kDuplicateKeys = "Duplicate keys are not allowed";
inline constexpr const char* kOutOfBounds = "The list index is out of bounds";
inline constexpr const char* kNoMemory = "Insufficient memory to compress or expand";
inline constexpr const char* kNotEnoughIndexMemory = "Not enough memory to extend the index to %s";
inline constexpr const char* kInvalidFile = "The file %s is not a valid QDB file";
inline constexpr const char* kUnableToExtend = "Unable to extend the file %s";
inline constexpr const char* kNoTempFile = "Could not create a necessary temporary file";
inline constexpr const char* kNoFile = "Illegal operation - no file assigned";
inline constexpr const char* kFileEmpty = "File %s is empty";
inline constexpr const char* kReadOnly = "%s is marked as read-only";
inline constexpr const char* kInvalidPassword = "The password you have provided is invalid";
}  // namespace msg

// Replaces the first "%s" of a message with the argument (the way every message here is
// formatted: one argument at most).
std::string FormatMessage(const std::string& pattern, const std::string& arg);

}  // namespace store
