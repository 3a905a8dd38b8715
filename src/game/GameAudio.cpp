/*
 * Turns each named game sound into a request to the audio layer, by one of two roads chosen at
 * every call. Off Android the base name gets its extension and plays as a file. On Android an
 * effect needs the pool id that loadSoundForAndroids stored, and music needs the package
 * identifier, so both must be set before anything is heard there.
 */
#include "game/GameAudio.h"

#include <utility>

#include "game/GameGlobals.h"
#include "kit/KVN.h"
#include "sv/util/Logger.h"

namespace game {

GameAudio::GameAudio(std::string androidPackage) : androidPackage_(std::move(androidPackage)) {}

void GameAudio::setAndroidPackage(std::string androidPackage) {
    androidPackage_ = std::move(androidPackage);
    // A new package earns a new warning, should it be empty too.
    missingPackageLogged_ = false;
}

std::string GameAudio::ANDROID_RES_RAW_PATH() const {
    if (androidPackage_.empty()) return {};
    return "android.resource://" + androidPackage_ + "/raw/";
}

void GameAudio::playEffect(const char* baseName, const std::optional<int>& poolId) {
    if (kit::KVN::isAndroid()) {
        // Without an id the effect is silently skipped: there is no falling back to the file on
        // Android.
        if (poolId) kit::KvnAudio::playSoundForAndroid(*poolId, 0, std::nullopt);
        return;
    }
    kit::SoundRequest request;
    request.soundFile = std::string(baseName) + std::string(kit::KVN::getSfxFormat());
    kit::KvnAudio::play(request);
}

void GameAudio::playButtonSound() { playEffect("hit-button", hitButton); }
void GameAudio::playLevelStartSound() { playEffect("level-start", levelStart); }
void GameAudio::playLevelUpSound() { playEffect("level-start", levelStart); }
void GameAudio::playSelectPieceSound() { playEffect("select-piece", selectPiece); }
void GameAudio::playWrongMovingSound() { playEffect("wrong-move", wrongMove); }
void GameAudio::playSingleBlockDropSound() { playEffect("piece-drop", pieceDrop); }
void GameAudio::playEffectSound() { playEffect("piece-destroy", pieceDestroy); }
void GameAudio::playSpecialPieceAppearSound() { playEffect("special-piece-appear", specialPieceAppear); }
void GameAudio::playSpiecalPieceScore() { playEffect("zap", zap); }
void GameAudio::playSpiecalPieceExplosion() { playEffect("match3-bomb-explode", bombExplode); }

// Called before each use of the raw path, so a missing package costs one log line and not one per
// music call.
bool GameAudio::hasRawPath() {
    if (!androidPackage_.empty()) return true;
    if (!missingPackageLogged_) {
        sv::Logger::warn("GameAudio", "no Android package identifier set: music stays off");
        missingPackageLogged_ = true;
    }
    return false;
}

void GameAudio::playMusic(const kit::SoundRequest& request) {
    if (kit::KVN::isAndroid()) {
        if (!hasRawPath()) return;
        // Android addresses a raw resource by its name without the extension, so soundExt is not
        // added here as it is below.
        kit::KvnAudio::playMusicForAndroid(request.channelType, ANDROID_RES_RAW_PATH() + request.soundFile,
                                           request.loop, request);
        return;
    }
    kit::SoundRequest play = request;
    play.soundFile = request.soundFile + request.soundExt;
    kit::KvnAudio::play(play);
}

void GameAudio::stopMusic(const kit::SoundRequest& request) {
    if (kit::KVN::isAndroid()) {
        if (!hasRawPath()) return;
        kit::KvnAudio::stopMusicForAndroid(request.channelType, ANDROID_RES_RAW_PATH() + request.soundFile, request);
        return;
    }
    kit::SoundRequest stop = request;
    // Must be put together exactly as playMusic builds its soundFile, since the sound to stop is
    // named by that text.
    stop.soundId = request.soundFile + request.soundExt;
    kit::KvnAudio::stopSound(stop);
}

void GameAudio::loadSoundForAndroids() {
    if (!kit::KVN::isAndroid()) return;
    const std::string ext(kit::KVN::getSfxFormat());
    using PoolId = std::optional<int> GameAudio::*;
    // Each row ties a file's base name to the member that keeps its id. An effect without a row
    // keeps an empty id and stays mute on Android.
    static constexpr std::pair<const char*, PoolId> kPool[] = {
        {"hit-button", &GameAudio::hitButton},
        {"level-start", &GameAudio::levelStart},
        {"special-piece-appear", &GameAudio::specialPieceAppear},
        {"piece-drop", &GameAudio::pieceDrop},
        {"piece-destroy", &GameAudio::pieceDestroy},
        {"zap", &GameAudio::zap},
        {"match3-bomb-explode", &GameAudio::bombExplode},
        {"select-piece", &GameAudio::selectPiece},
        {"wrong-move", &GameAudio::wrongMove},
        {"combox1", &GameAudio::combox1},
        {"combox2", &GameAudio::combox2},
        {"combox3", &GameAudio::combox3},
    };
    for (const auto& [baseName, field] : kPool) this->*field = kit::KvnAudio::loadSoundForAndroid(baseName + ext);
}

std::shared_ptr<GameAudio> sharedGameAudio() {
    // Made on the first call and held until exit, so the plain reference and pointer handed out
    // below stay valid while the program runs.
    static const std::shared_ptr<GameAudio> catalogue = std::make_shared<GameAudio>();
    return catalogue;
}

GameAudio& gameAudio() { return *sharedGameAudio(); }

void installGameAudio() {
    globals().gameAudio = &gameAudio();
    sv::setGameAudio(sharedGameAudio());
}

}  // namespace game
