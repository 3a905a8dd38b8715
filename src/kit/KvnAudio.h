#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/SoundRequest.h"

namespace engine {
class Audio;
class Sound;
}  // namespace engine

// The kit's sound mixer: plays effects and music by file name under a switch and a master
// volume per kind, keeps every sound it started as a node it can stop again by id, and drops
// finished sounds. Music is streamed, one track at a time: when a second music starts while one
// plays, the older one stops (and is dropped as finished). The game never overlaps two tracks:
// the menu music is stopped at once before the game's playlist starts, and a track is stopped
// before the gap that follows it. On Android everything goes through the native audio extension instead.
namespace kit {

inline constexpr double DEFAULT_FADE_OUT_TIME = 5;

// "audio"; "lua/audio" on Android. Decided by the platform test when asked.
std::string SOUND_DIR();

// The maker's native Android audio extension, as the mixer calls it.
class AndroidAudio {
  public:
    virtual ~AndroidAudio() = default;
    virtual void init(int maxStreams) = 0;
    virtual int loadSound(const std::string& path, bool preload) = 0;
    virtual int playSound(int soundId, int loopCount, double volume) = 0;
    virtual bool isMusicPlayerExist(const std::string& name) = 0;
    virtual void loadMusic(int channel, const std::string& name, bool loop, double left, double right) = 0;
    virtual void playMusic(const std::string& name) = 0;
    virtual void stopMusic(const std::string& name) = 0;
    virtual void updateMusicVolume(int channel, double left, double right) = 0;
    virtual void pauseAllMusics() = 0;
    virtual void resumeAllMusics() = 0;
};

// One sound started on iOS and the desktop.
struct SoundNode {
    std::string soundId;
    std::shared_ptr<engine::Sound> sound;
    int channelType = CHANNEL_SFX;
    double baseVolume = 1;
};

// The mixer's functions, called without an object (`KvnAudio.play{...}`).
class KvnAudio {
  public:
    // Silent under the brand "Linux"; on Android the native side's init with 30; elsewhere the
    // platform sound system, borrowed from the program (null: nothing plays).
    static void init(engine::Audio* platformAudio = nullptr);
    // The native extension used on Android, borrowed; tests give a recording one.
    static void setAndroidAudio(AndroidAudio* android);
    // Back to the state of a program that has not started the mixer (tests).
    static void reset();

    static std::shared_ptr<engine::Sound> play(const SoundRequest& params);
    static void stopSound(const SoundRequest& params);
    static void deleteSound(const std::string& soundId);
    static const SoundNode* getSoundNode(const std::string& soundId);
    static void freeMemory();
    static int nodeCount();

    static void enableSFX(bool enable);
    static void enableMusic(bool enable);
    static bool isSFXConfigured();
    static bool isMusicConfigured();
    static void setMasterSoundVolume(double val);
    static void setMasterMusicVolume(double val);
    static double masterSoundVolume();
    static double masterMusicVolume();

    static std::optional<int> loadSoundForAndroid(const std::string& soundFile);
    static std::optional<int> playSoundForAndroid(int soundId, int loopCount, std::optional<double> volume);
    static void playMusicForAndroid(int channel, const std::string& soundFile, bool loop, const SoundRequest& params);
    static void stopMusicForAndroid(int channel, const std::string& soundFile, const SoundRequest& params);
    static void pauseAllMusicsForAndroid();
    static void resumeAllMusicsForAndroid();
};

}  // namespace kit
