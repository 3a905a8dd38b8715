/*
 * Plays, stops and fades sounds through one mixer state shared by the whole program, along one of
 * two paths. Off Android, play loads a file, starts it and keeps a node, which later stop, fade
 * and volume calls find again, the oldest first when ids repeat. On Android, init leaves started
 * false, so play returns null and the ForAndroid functions call the borrowed extension instead.
 * There setAndroidAudio has to come before init, or the extension's own init is not called. Nodes
 * that are not stopped by id stay in the list after their sound ends, until freeMemory runs.
 */
#include "kit/KvnAudio.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Sound.h"
#include "kit/KVN.h"
#include "kit/KVNList.h"
#include "kit/KVNTimer.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace kit {

namespace {

using NodePtr = std::shared_ptr<SoundNode>;

struct MixerState {
    engine::Audio* platformAudio = nullptr;
    AndroidAudio* android = nullptr;
    // True only after init was given a platform sound system off Android; play returns null until
    // then.
    bool started = false;
    bool sfxEnabled = true;
    bool musicEnabled = true;
    double masterSfx = 1;
    double masterMusic = 1;
    KVNList<NodePtr> nodes;
    // Armed fade-out deletes, kept only so that reset() can cancel them.
    std::vector<KVNTimer::Record> fadeTimers;
};

// Built on the first call, so the mixer can be used from any start-up order.
MixerState& mixer() {
    static MixerState s;
    return s;
}

bool onAndroid() { return KVN::isAndroid() && mixer().android != nullptr; }

// Nodes are appended, so the first match is the earliest started: with the same file playing
// twice, a stop ends the older one and leaves the newer.
NodePtr oldestNode(const std::string& soundId) {
    for (const NodePtr& node : mixer().nodes.elements())
        if (node->soundId == soundId) return node;
    return nullptr;
}

// Accepts null because a fade-out delete may find its node already gone. Callers pass a handle of
// their own, not a reference into the list's array, since the removal erases the slot there.
void removeNode(const NodePtr& node) {
    if (!node) return;
    mixer().nodes.remove(node);
    if (node->sound) node->sound->stop();
}

}  // namespace

std::string SOUND_DIR() { return KVN::isAndroid() ? "lua/audio" : "audio"; }

void KvnAudio::init(engine::Audio* platformAudio) {
    MixerState& m = mixer();
    if (KVN::isChrome()) return;
    if (KVN::isAndroid()) {
        if (m.android != nullptr) m.android->init(30);
        return;
    }
    m.platformAudio = platformAudio;
    m.started = platformAudio != nullptr;
}

void KvnAudio::setAndroidAudio(AndroidAudio* android) { mixer().android = android; }

void KvnAudio::reset() {
    MixerState& m = mixer();
    // Timers go first, so that no pending delete runs against the fresh state. The extension
    // pointer is cleared with the rest and has to be set again.
    for (const KVNTimer::Record& r : m.fadeTimers) KVNTimer::cancelTimer(r);
    m.fadeTimers.clear();
    for (const NodePtr& node : m.nodes.elements())
        if (node->sound) node->sound->stop();
    m.nodes.clear();
    m = MixerState{};
}

std::shared_ptr<engine::Sound> KvnAudio::play(const SoundRequest& params) {
    MixerState& m = mixer();
    // Kept in the node without the master volume, so that a later master change can rescale from
    // it: a request of 0.8 under a master of 0.5 starts at 0.4, and a music master raised to 1
    // brings it to 0.8.
    const double baseVolume = std::min(params.volume.value_or(1.0), 1.0);
    const bool music = params.channelType == CHANNEL_MUSIC;
    const double volume = baseVolume * (music ? m.masterMusic : m.masterSfx);
    // The switches are read only when a sound starts; turning one off does not silence what
    // already plays.
    if (!(music ? m.musicEnabled : m.sfxEnabled)) return nullptr;
    if (!m.started || m.platformAudio == nullptr) return nullptr;

    const std::string path = SOUND_DIR() + "/" + params.soundFile;
    // Music is streamed rather than decoded whole: a game track would take tens of megabytes.
    const std::string fullPath = sv::ResourceManager::fullPath(path).string();
    auto loaded = music ? m.platformAudio->loadMusic(fullPath) : m.platformAudio->load(fullPath);
    if (!loaded) {
        sv::Logger::warn("KvnAudio", loaded.error);
        return nullptr;
    }
    std::shared_ptr<engine::Sound> sound = loaded.value;
    sound->setLooping(params.loop);
    sound->setVolume(static_cast<float>(volume));
    sound->play();
    // The node's id is the file name, not params.soundId, so stopSound and deleteSound must be
    // given that file name as the id.
    m.nodes.add(std::make_shared<SoundNode>(SoundNode{params.soundFile, sound, params.channelType, baseVolume}));
    // Sweeps after play() was called on the new sound, as a node whose sound is not playing is
    // dropped.
    freeMemory();
    return sound;
}

void KvnAudio::stopSound(const SoundRequest& params) {
    NodePtr node = oldestNode(params.soundId);
    if (!node) return;
    if (node->sound) node->sound->setLooping(false);
    if (!params.fadeOut) {
        removeNode(node);
        return;
    }
    const double time = params.time.value_or(DEFAULT_FADE_OUT_TIME);
    // The node stays listed while it fades, so another stop under the same id finds this one again
    // before any newer one.
    if (node->sound) node->sound->seekVolume(0, time);
    // The delete belongs to the node faded here: a newer sound played under the same id
    // meanwhile must go on.
    std::weak_ptr<SoundNode> faded = node;
    MixerState& m = mixer();
    // Records of fired or cancelled timers are dropped here, or the vector would grow with every
    // fade.
    std::erase_if(m.fadeTimers, [](const KVNTimer::Record& r) { return !r || !r->isArmed(); });
    // The delete comes one second after the fade ends: with the default time of 5, at 6 seconds.
    m.fadeTimers.push_back(KVNTimer::startTimer(time + 1, [faded] { removeNode(faded.lock()); }));
}

void KvnAudio::deleteSound(const std::string& soundId) { removeNode(oldestNode(soundId)); }

const SoundNode* KvnAudio::getSoundNode(const std::string& soundId) { return oldestNode(soundId).get(); }

void KvnAudio::freeMemory() {
    // Collected first, because removeNode erases from the array being walked.
    std::vector<NodePtr> finished;
    for (const NodePtr& node : mixer().nodes.elements())
        if (!node->sound || !node->sound->isPlaying()) finished.push_back(node);
    for (const NodePtr& node : finished) removeNode(node);
}

int KvnAudio::nodeCount() { return mixer().nodes.length(); }

void KvnAudio::enableSFX(bool enable) { mixer().sfxEnabled = enable; }
void KvnAudio::enableMusic(bool enable) { mixer().musicEnabled = enable; }
bool KvnAudio::isSFXConfigured() { return mixer().sfxEnabled; }
bool KvnAudio::isMusicConfigured() { return mixer().musicEnabled; }

// Reaches only effects started afterwards; unlike the music master, it rescales no sounding node.
void KvnAudio::setMasterSoundVolume(double val) { mixer().masterSfx = val; }

void KvnAudio::setMasterMusicVolume(double val) {
    MixerState& m = mixer();
    m.masterMusic = val;
    // Returns even without an extension, but the stored value still goes into a later loadMusic.
    if (KVN::isAndroid()) {
        if (m.android != nullptr) m.android->updateMusicVolume(0, val, val);
        return;
    }
    for (const NodePtr& node : m.nodes.elements())
        if (node->channelType == CHANNEL_MUSIC && node->sound)
            node->sound->setVolume(static_cast<float>(node->baseVolume * val));
}

double KvnAudio::masterSoundVolume() { return mixer().masterSfx; }
double KvnAudio::masterMusicVolume() { return mixer().masterMusic; }

std::optional<int> KvnAudio::loadSoundForAndroid(const std::string& soundFile) {
    if (!onAndroid()) return std::nullopt;
    return mixer().android->loadSound(SOUND_DIR() + "/" + soundFile, true);
}

std::optional<int> KvnAudio::playSoundForAndroid(int soundId, int loopCount, std::optional<double> volume) {
    MixerState& m = mixer();
    if (!onAndroid() || !m.sfxEnabled) return std::nullopt;
    // The product is clamped, not the request alone as in play: a request of 1.5 under a master of
    // 0.5 gives 0.75 here and 0.5 there.
    const double v = std::clamp(m.masterSfx * volume.value_or(1.0), 0.0, 1.0);
    return m.android->playSound(soundId, loopCount, v);
}

void KvnAudio::playMusicForAndroid(int /*channel*/, const std::string& soundFile, bool loop,
                                   const SoundRequest& /*params*/) {
    MixerState& m = mixer();
    if (!onAndroid() || !m.musicEnabled) return;
    // The name goes without SOUND_DIR, unlike in loadSoundForAndroid. Loop and volume are handed
    // over only on loading; a name the player already has is started by name alone.
    if (m.android->isMusicPlayerExist(soundFile))
        m.android->playMusic(soundFile);
    else
        m.android->loadMusic(0, soundFile, loop, m.masterMusic, m.masterMusic);
}

void KvnAudio::stopMusicForAndroid(int /*channel*/, const std::string& soundFile, const SoundRequest& /*params*/) {
    // Not tied to the music switch, so music can still be stopped after it was turned off.
    if (onAndroid()) mixer().android->stopMusic(soundFile);
}

void KvnAudio::pauseAllMusicsForAndroid() {
    if (onAndroid()) mixer().android->pauseAllMusics();
}

void KvnAudio::resumeAllMusicsForAndroid() {
    // Pausing ignores the switch but resuming obeys it, so music disabled during a pause stays
    // silent.
    if (onAndroid() && mixer().musicEnabled) mixer().android->resumeAllMusics();
}

}  // namespace kit
