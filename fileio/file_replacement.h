// The one way a file is replaced: the new file is written beside the target and renamed over
// it, so a crash, a full disk or a failed sync never leaves the target half written, and the
// target keeps its permission bits.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "fileio/file_env.h"
#include "fileio/replace_target.h"

namespace fileio {

// No temporary file could even be created (missing or read-only folder, no room for a name):
// nothing was written.
class TemporaryNotCreated : public FileSystemError {
  public:
    using FileSystemError::FileSystemError;
};

// The name pattern of the temporary files of a replacement named by its target, up to the
// process id: "<folder>/.<name>.".
std::string ReplaceTempPrefix(const std::string& path);

// A file that is already written and closed, which a FileReplacement puts in place.
struct FinishedFile {
    std::string path;
};

// A new file that takes the place of `path`, or of the file a link there points at
// (ReplaceTargetOf). Its bytes are written in pieces of any size, straight into a temporary
// file beside the file replaced, so a large file is never held in memory whole. Commit then
// makes them durable, renames the temporary file over the file replaced and makes the rename
// durable. Every step throws FileSystemError from the FileEnv it runs on; until the rename the
// file replaced is as it was, and a replacement destroyed without a successful rename removes
// its temporary file.
class FileReplacement {
  public:
    // Makes a new empty file in `folder` under a name of the caller's choosing and returns its
    // full path; throws FileSystemError when it cannot.
    using TemporaryMaker = std::function<std::string(const std::string& folder)>;

    // The temporary file is named "." + file name + "." + this process's id + "." + a number,
    // so that a leftover of a dead process can be recognised (ReplaceTempPrefix). A refused
    // path throws as ReplaceTargetOf does; TemporaryNotCreated when no temporary file can be
    // made. keepBits limits the permission bits (ReplacementMode).
    FileReplacement(FileEnv& env, const std::string& path, unsigned keepBits = 0777);
    // The temporary file is the one makeTemporary makes; its errors pass unchanged.
    FileReplacement(FileEnv& env, const std::string& path, const TemporaryMaker& makeTemporary,
                    unsigned keepBits = 0777);
    // The new file is `finished`, written and closed by the caller: nothing more is written to
    // it, and it is never removed here (after a failure it stays where it is). It may lie in
    // another folder, as long as the rename stays on one file system (EXDEV otherwise).
    FileReplacement(FileEnv& env, const std::string& path, FinishedFile finished,
                    unsigned keepBits = 0777);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The new file, open for reading and writing at its current position: for Write, Seek and
    // FileEnv::CopyRange. Only until Finish.
    File& Out();
    // Appends bytes at the current position.
    void Write(std::string_view bytes);

    // The file replaced: `path` with its links followed.
    const std::string& Replaced() const { return replaced_; }
    // Where the new file lies until it is renamed.
    const std::string& Temporary() const { return temporary_; }

    // Puts the new file in place of the file replaced: Finish, RenameOver(Replaced()) and
    // SyncFolder.
    void Commit();

    // Commit's steps, for a writer that looks at the file replaced between the sync and the
    // rename (whether another program replaced it meanwhile) and may then choose another name.
    //
    // The new file takes the ReplacementMode of the file replaced and is synced and closed: its
    // bytes are on disk before any name points at them, or a crash right after the rename
    // could leave an empty file.
    void Finish();
    // Renames the finished file over `destination`: the file replaced, or a name beside it.
    // From then on the new file is no longer removed.
    void RenameOver(const std::string& destination);
    // Makes the rename durable: syncs the folder renamed into (that of the file replaced when
    // the caller moved the file itself), and the folder the file came from when that is another.
    void SyncFolder();
    // For a caller that has moved the finished file elsewhere its own way: destruction leaves
    // its name alone.
    void Release();

  private:
    void OpenNamedTemporary();

    FileEnv& env_;
    std::string replaced_;
    unsigned keepBits_;
    std::string temporary_;
    std::unique_ptr<File> out_;
    bool ownsTemporary_ = true;
    bool finished_ = false;
    std::string renamedTo_;
};

// Puts the finished file `source` in place of `target`, or of the file a link there points
// at (ReplaceTargetOf; `source` lies in that file's folder): FileReplacement's Commit on
// FinishedFile{source}. Throws FileSystemError; the target is then as it was, and so is
// `source`.
void PutInPlace(FileEnv& env, const std::string& source, const std::string& target,
                unsigned keepBits = 0777);

}  // namespace fileio
