// The programs' WAVE sounds ("ALARM1", "ADDED"), played without waiting. Silent where there
// is no audio device.
#pragma once

#include <map>
#include <memory>
#include <string>

class QSoundEffect;

namespace platform {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::string& name) = 0;
};

class QtSoundPlayer : public SoundPlayer {
  public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void Play(const std::string& name) override;

  private:
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
};

}  // namespace platform
