/*
 * Plays sounds through SDL_mixer, either as decoded chunks on mixer channels or as the single
 * music stream. Audio opens the device, loads files and keeps weak references, through which it
 * advances volume ramps and stops live sounds at shutdown. Before a Sound pauses, halts or changes
 * the level, it checks with ownsChannel() that the channel or stream is still its own, since
 * another sound may have taken it over.
 */
#include "engine/audio/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

namespace {
// SDL_mixer has a single music stream; the sound that started it last holds it.
const Sound* musicHolder = nullptr;
}  // namespace

Loaded<Audio> Audio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {nullptr, std::string("cannot start audio: ") + SDL_GetError()};
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The text is copied before the cleanup calls, which could replace it.
        const std::string err = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {nullptr, "cannot open the sound device: " + err};
    }
    Mix_AllocateChannels(32);
    return {std::shared_ptr<Audio>(new Audio()), {}};
}

Audio::~Audio() {
    // stop() sets each live sound's channel to -1, so a sound that outlives this object no longer
    // claims one.
    for (auto& w : sounds_)
        if (auto s = w.lock()) s->stop();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    musicHolder = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Loaded<Sound> Audio::load(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) return {nullptr, "cannot load sound \"" + path + "\": " + Mix_GetError()};
    return keep(std::shared_ptr<Sound>(new Sound(path, chunk, nullptr)));
}

Loaded<Sound> Audio::loadMusic(const std::string& path) {
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) return {nullptr, "cannot load music \"" + path + "\": " + Mix_GetError()};
    return keep(std::shared_ptr<Sound>(new Sound(path, nullptr, music)));
}

Loaded<Sound> Audio::keep(std::shared_ptr<Sound> s) {
    // Entries of released sounds are dropped at each load, which keeps the list from growing
    // without end.
    std::erase_if(sounds_, [](const std::weak_ptr<Sound>& w) { return w.expired(); });
    sounds_.push_back(s);
    return {std::move(s), {}};
}

void Audio::step(double dt) {
    for (auto& w : sounds_)
        if (auto s = w.lock()) s->step(dt);
}

Sound::~Sound() {
    // Halting first also clears musicHolder if it points here, so it is not left pointing at a
    // destroyed sound.
    halt();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
    } else {
        Mix_FreeChunk(chunk_);
    }
}

// A channel number outlives its playback and the mixer may reuse it, so the chunk is compared too.
// True does not mean audible: callers that need that also ask Mix_Playing or Mix_PlayingMusic.
bool Sound::ownsChannel() const {
    if (music_ != nullptr) return musicHolder == this;
    return channel_ >= 0 && Mix_GetChunk(channel_) == chunk_;
}

std::size_t Sound::decodedBytes() const { return chunk_ != nullptr ? chunk_->alen : 0; }

void Sound::play() {
    if (paused_ && ownsChannel()) {
        if (music_ != nullptr)
            Mix_ResumeMusic();
        else
            Mix_Resume(channel_);
        paused_ = false;
        return;
    }
    paused_ = false;
    if (music_ != nullptr) {
        // Starting a stream halts whatever music held it.
        musicHolder = Mix_PlayMusic(music_, looping_ ? -1 : 1) == 0 ? this : nullptr;
    } else {
        // Channel -1 asks for any free one, so without this halt a restarted sound would play
        // twice at once.
        if (ownsChannel()) Mix_HaltChannel(channel_);
        // The last argument counts extra repeats, so 0 plays once, while the music call counts
        // plays and takes 1; -1 loops in both.
        channel_ = Mix_PlayChannel(-1, chunk_, looping_ ? -1 : 0);
    }
    // A channel keeps the level its previous sound left, so it is set after every start.
    applyVolume();
}

void Sound::pause() {
    if (!ownsChannel()) return;
    if (music_ != nullptr) {
        if (Mix_PlayingMusic() != 0) {
            Mix_PauseMusic();
            paused_ = true;
        }
    } else if (Mix_Playing(channel_) != 0) {
        Mix_Pause(channel_);
        paused_ = true;
    }
}

void Sound::halt() {
    if (ownsChannel()) {
        if (music_ != nullptr) {
            Mix_HaltMusic();
            musicHolder = nullptr;
        } else {
            Mix_HaltChannel(channel_);
        }
    }
}

void Sound::stop() {
    halt();
    channel_ = -1;
    // With the flag cleared, the next play() starts from the beginning instead of resuming.
    paused_ = false;
}

bool Sound::isPlaying() const {
    if (!ownsChannel() || paused_) return false;
    return music_ != nullptr ? Mix_PlayingMusic() != 0 : Mix_Playing(channel_) != 0;
}
void Sound::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    rampLeft_ = 0;
    applyVolume();
}

void Sound::seekVolume(float target, double seconds) {
    target = std::clamp(target, 0.0f, 1.0f);
    if (seconds <= 0) {
        setVolume(target);
        return;
    }
    rampFrom_ = volume_;
    rampTo_ = target;
    // The total is above 0 here, which step() relies on when it divides by it.
    rampTotal_ = rampLeft_ = seconds;
}

void Sound::step(double dt) {
    if (rampLeft_ <= 0) return;
    rampLeft_ = rampLeft_ - dt;
    // Frame steps of 1/60 s leave a rounding residue; the ramp ends in the frame that reaches its time.
    if (rampLeft_ < 1e-9) rampLeft_ = 0;
    // A ramp from 1 to 0 over 2 s with 0.5 s left gives t = 0.75 and a volume of 0.25.
    const double t = 1.0 - rampLeft_ / rampTotal_;
    // Written directly, because setVolume() would cancel the ramp.
    volume_ = static_cast<float>(rampFrom_ + (rampTo_ - rampFrom_) * t);
    applyVolume();
}

void Sound::applyVolume() {
    // Without a channel the volume is only remembered, and the next play() applies it.
    if (!ownsChannel()) return;
    const int level = static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f);
    if (music_ != nullptr)
        Mix_VolumeMusic(level);
    else
        Mix_Volume(channel_, level);
}

}  // namespace engine
