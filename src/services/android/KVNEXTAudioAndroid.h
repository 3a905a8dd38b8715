#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/KvnAudio.h"
#include "services/CallLog.h"

namespace services {

// The native Android audio extension as this build has it: no sound is made, every call is
// recorded, the sound pool hands out ids and the music players live by name, as the device's
// players do, so the mixer's decisions (load once, start an existing player again) can be seen.
class KVNEXTAudioAndroid : public kit::AndroidAudio, public CallLog {
  public:
    struct Player {
        int channel = 0;
        bool loop = false;
        double left = 1, right = 1;
        bool playing = false;
        bool paused = false;
    };

    void init(int maxStreams) override;
    int loadSound(const std::string& path, bool preload) override;
    int playSound(int soundId, int loopCount, double volume) override;
    bool isMusicPlayerExist(const std::string& name) override;
    void loadMusic(int channel, const std::string& name, bool loop, double left, double right) override;
    void playMusic(const std::string& name) override;
    void stopMusic(const std::string& name) override;
    void updateMusicVolume(int channel, double left, double right) override;
    void pauseAllMusics() override;
    void resumeAllMusics() override;

    // Numbers in the calls are the shortest text that reads back.

    int maxStreams() const { return maxStreams_; }
    // The pooled sound's path; empty for an id the pool never gave.
    std::string pooledPath(int soundId) const;
    const Player* player(const std::string& name) const;

  private:
    int maxStreams_ = 0;
    std::map<std::string, int> poolIds_;
    std::vector<std::string> pool_;
    int nextStream_ = 1;
    std::map<std::string, Player> players_;
};

}  // namespace services
