/*
 * Opens the sound system on the first request and keeps each decoded sound under its resolved
 * path, so different names for one file share one sound and its settings.
 */
#include "sv/manager/SoundManager.h"

#include <map>
#include <string>

#include "engine/audio/Sound.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

struct State {
    bool initialized = false;
    // Kept apart from `initialized` so that a failed opening is not tried and logged again on each
    // request.
    bool tried = false;
    std::shared_ptr<engine::Audio> audio;
    std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>> sounds;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void SoundManager::initialize() {
    State& s = state();
    if (s.initialized || s.tried) return;
    s.tried = true;
    auto opened = engine::Audio::open();
    if (!opened) {
        Logger::error("SoundManager", "initialize()", opened.error);
        return;
    }
    s.audio = opened.value;
    s.initialized = true;
}

bool SoundManager::initialized() { return state().initialized; }

std::shared_ptr<engine::Sound> SoundManager::getSound(std::string_view path, std::optional<double> volume,
                                                      std::optional<bool> looping) {
    if (!initialized()) initialize();
    // Resolved before the device is considered, so a missing file raises its error even on a
    // machine without sound.
    const std::string resolved = ResourceManager::getFilePath(path);
    State& s = state();
    auto found = s.sounds.find(resolved);
    if (found == s.sounds.end()) {
        if (!s.audio) return nullptr;
        auto loaded = s.audio->load(ResourceManager::fullPath(resolved).string());
        if (!loaded) {
            Logger::error("SoundManager", "getSound()", loaded.error);
            return nullptr;
        }
        loaded.value->setVolume(1);
        loaded.value->setLooping(false);
        found = s.sounds.emplace(resolved, loaded.value).first;
    }
    const auto& sound = found->second;
    // The setting stays on the shared sound: after a request with volume 0.5, one without a volume
    // still gets 0.5.
    if (volume) sound->setVolume(static_cast<float>(*volume));
    if (looping == true) sound->setLooping(true);
    return sound;
}

void SoundManager::reset() {
    State& s = state();
    s.sounds.clear();
    s.audio.reset();
    s.initialized = false;
    // Allows the next request to try opening the sound system again, even after a failure.
    s.tried = false;
}

}  // namespace sv
