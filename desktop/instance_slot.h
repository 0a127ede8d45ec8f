// The instance slot a running process of a program holds: one lock file per slot, numbered
// from 0, so that the lock, not a look at the windows on the screen, decides how many
// instances run.
#pragma once

#include <QLockFile>
#include <memory>
#include <string>

namespace desktop {

class InstanceSlot {
  public:
    // `folder` ends with "/"; `programKey` is safe as part of a file name.
    InstanceSlot(std::string folder, std::string programKey);

    // Takes the lowest free slot from `first` up to `last` (excluded) and keeps it. A lock left
    // by a process that died is recovered. False when all of them are held.
    bool TryAcquire(int first, int last);
    // Gives the slot up, so that a later start can take it.
    void Release();
    // The slot held, or -1.
    int Number() const { return number_; }

    std::string LockPath(int slot) const;
    std::string SocketPath(int slot) const;
    std::string GatePath() const;

  private:
    std::string folder_;
    std::string key_;
    std::unique_ptr<QLockFile> lock_;
    int number_ = -1;
};

// `programID` turned into a file-name part: letters and digits stay, every other byte becomes
// "%" and two hex digits, so no identifier can reach outside the folder.
std::string ProgramKey(const std::string& programID);

}  // namespace desktop
