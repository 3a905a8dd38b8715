#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Loaded.h"

struct Mix_Chunk;

namespace engine {

class Sound;

// The sound system (SDL2_mixer). Volume ramps advance on the frame clock through step().
class Audio {
public:
    // Opens the device; an error text when there is none (the program then plays nothing).
    static Loaded<Audio> open();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // WAV, MP3 or OGG, decoded whole; an error naming the file when it cannot be read.
    Loaded<Sound> load(const std::string& path);
    // Advances every volume ramp by dt seconds.
    void step(double dt);

private:
    Audio() = default;
    std::vector<std::weak_ptr<Sound>> sounds_;
};

class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& path() const { return path_; }
    // Starts from the beginning (a sound already playing restarts); a paused one resumes.
    void play();
    void pause();
    void stop();
    void setLooping(bool loop) { looping_ = loop; }
    bool isLooping() const { return looping_; }
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    void setVolume(float v);  // 0 to 1; cancels a ramp
    float volume() const { return volume_; }
    // Moves the volume to `target` over `seconds` of frame time.
    void seekVolume(float target, double seconds);
    bool isRamping() const { return rampLeft_ > 0; }

private:
    friend class Audio;
    Sound(std::string path, Mix_Chunk* chunk) : path_(std::move(path)), chunk_(chunk) {}
    void applyVolume();
    void step(double dt);
    bool ownsChannel() const;

    std::string path_;
    Mix_Chunk* chunk_;
    int channel_ = -1;
    bool looping_ = false;
    bool paused_ = false;
    float volume_ = 1;
    float rampFrom_ = 1, rampTo_ = 1;
    double rampLeft_ = 0, rampTotal_ = 0;
};

}  // namespace engine
