/*
 * Writes each native audio call to the call log and keeps just enough state to answer what a mixer
 * asks. Effects go through a pool that turns a path into an id, while music lives in a table of
 * players keyed by name, where loading fills an entry and play, stop, pause and resume flip its
 * two flags. A channel number matters to volume changes alone, which find their players by
 * scanning the table.
 */
#include "services/android/KVNEXTAudioAndroid.h"

#include <charconv>

namespace services {

namespace {

std::string number(double v) {
    char buf[32];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // and 32 bytes hold the longest of them. It writes no terminating zero, so the string is built
    // from the range.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

std::string flag(bool b) { return b ? "true" : "false"; }

}  // namespace

void KVNEXTAudioAndroid::init(int maxStreams) {
    maxStreams_ = maxStreams;
    record("init(" + std::to_string(maxStreams) + ")");
}

int KVNEXTAudioAndroid::loadSound(const std::string& path, bool preload) {
    record("loadSound(" + path + ", " + flag(preload) + ")");
    // The size is taken before the push, so ids start at 1 and id n sits at pool_[n - 1]. A path
    // seen before keeps its entry and its old id.
    auto [it, added] = poolIds_.emplace(path, static_cast<int>(pool_.size()) + 1);
    if (added) pool_.push_back(path);
    return it->second;
}

int KVNEXTAudioAndroid::playSound(int soundId, int loopCount, double volume) {
    record("playSound(" + std::to_string(soundId) + ", " + std::to_string(loopCount) + ", " + number(volume) + ")");
    return nextStream_++;
}

bool KVNEXTAudioAndroid::isMusicPlayerExist(const std::string& name) {
    record("isMusicPlayerExist(" + name + ")");
    return players_.count(name) != 0;
}

void KVNEXTAudioAndroid::loadMusic(int channel, const std::string& name, bool loop, double left, double right) {
    record("loadMusic(" + std::to_string(channel) + ", " + name + ", " + flag(loop) + ", " + number(left) + ", " +
           number(right) + ")");
    // Loading a name again overwrites its player, and a loaded player counts as playing at once.
    players_[name] = Player{channel, loop, left, right, true, false};
}

void KVNEXTAudioAndroid::playMusic(const std::string& name) {
    record("playMusic(" + name + ")");
    if (auto it = players_.find(name); it != players_.end()) {
        it->second.playing = true;
        it->second.paused = false;
    }
}

void KVNEXTAudioAndroid::stopMusic(const std::string& name) {
    record("stopMusic(" + name + ")");
    if (auto it = players_.find(name); it != players_.end()) {
        it->second.playing = false;
        it->second.paused = false;
    }
}

void KVNEXTAudioAndroid::updateMusicVolume(int channel, double left, double right) {
    record("updateMusicVolume(" + std::to_string(channel) + ", " + number(left) + ", " + number(right) + ")");
    for (auto& [name, p] : players_) {
        // Several names may share a channel, so the scan goes on after a match.
        if (p.channel != channel) continue;
        p.left = left;
        p.right = right;
    }
}

void KVNEXTAudioAndroid::pauseAllMusics() {
    record("pauseAllMusics()");
    for (auto& [name, p] : players_) {
        // Players that were stopped stay unmarked, so resumeAllMusics() does not start them.
        if (!p.playing) continue;
        p.playing = false;
        p.paused = true;
    }
}

void KVNEXTAudioAndroid::resumeAllMusics() {
    record("resumeAllMusics()");
    for (auto& [name, p] : players_) {
        if (!p.paused) continue;
        p.playing = true;
        p.paused = false;
    }
}

std::string KVNEXTAudioAndroid::pooledPath(int soundId) const {
    if (soundId < 1 || soundId > static_cast<int>(pool_.size())) return {};
    return pool_[static_cast<std::size_t>(soundId) - 1];
}

const KVNEXTAudioAndroid::Player* KVNEXTAudioAndroid::player(const std::string& name) const {
    auto it = players_.find(name);
    // The pointer leads into a map node: adding other names leaves it valid, and reloading this
    // name changes the values behind it.
    return it == players_.end() ? nullptr : &it->second;
}

}  // namespace services
