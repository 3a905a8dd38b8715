#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Loaded.h"

struct Mix_Chunk;
struct _Mix_Music;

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
    // The same files streamed from disk as they play, for long tracks. Only one music stream
    // sounds at a time: when a second music starts while one plays, the older one stops (the
    // game never overlaps two tracks: it stops one before it starts the next).
    Loaded<Sound> loadMusic(const std::string& path);
    // Advances every volume ramp by dt seconds.
    void step(double dt);

private:
    Audio() = default;
    Loaded<Sound> keep(std::shared_ptr<Sound> s);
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

    bool isStreamed() const { return music_ != nullptr; }
    // Bytes of decoded samples held in memory; none for a streamed sound.
    std::size_t decodedBytes() const;

private:
    friend class Audio;
    Sound(std::string path, Mix_Chunk* chunk, _Mix_Music* music)
        : path_(std::move(path)), chunk_(chunk), music_(music) {}
    void applyVolume();
    void halt();
    void step(double dt);
    bool ownsChannel() const;

    std::string path_;
    Mix_Chunk* chunk_;
    _Mix_Music* music_;
    int channel_ = -1;
    bool looping_ = false;
    bool paused_ = false;
    float volume_ = 1;
    float rampFrom_ = 1, rampTo_ = 1;
    double rampLeft_ = 0, rampTotal_ = 0;
};

}  // namespace engine
