// Serialises the start-ups of one program: while a start holds the gate it takes its instance
// slot and opens its socket, so a later start never sees a slot held but nobody listening, and
// two starts never recover the same stale lock at once.
#pragma once

#include <chrono>
#include <string>

namespace desktop {

class InstanceGate {
  public:
    // Waits for the gate at `path` (a file that is made and never removed) at most `wait`; a
    // start that cannot get it in time goes on without it, the slot locks still decide.
    explicit InstanceGate(const std::string& path,
                          std::chrono::milliseconds wait = std::chrono::seconds(5));
    ~InstanceGate();
    InstanceGate(const InstanceGate&) = delete;
    InstanceGate& operator=(const InstanceGate&) = delete;

    bool Held() const { return held_; }
    void Release();

  private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace desktop
