#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/rules/LinesEnginePorts.h"
#include "kit/KvnAudio.h"
#include "sv/gui/ButtonSound.h"

namespace game {

// The game's sound catalogue: names every sound the game plays and picks the road by
// platform. On iOS and the desktop each effect is played from its file through the mixer; on
// Android effects are played by the ids the native sound pool gave at start-up and music from
// the application package's raw resources.
class GameAudio : public GameAudioPort, public sv::ButtonSound {
  public:
    // The Android package identifier is a setting; without one Android plays no music.
    explicit GameAudio(std::string androidPackage = {});

    void setAndroidPackage(std::string androidPackage);
    const std::string& androidPackage() const { return androidPackage_; }
    // "android.resource://<package>/raw/"; empty while no package is set.
    std::string ANDROID_RES_RAW_PATH() const;

    void playButtonSound() override;
    void playLevelStartSound() override;
    void playLevelUpSound() override;
    void playSelectPieceSound() override;
    void playWrongMovingSound() override;
    void playSingleBlockDropSound() override;
    void playEffectSound() override;
    void playSpecialPieceAppearSound() override;
    void playSpiecalPieceScore() override;
    void playSpiecalPieceExplosion() override;

    // The request carries the base name, `soundExt`, `loop` and `channelType`.
    void playMusic(const kit::SoundRequest& request) override;
    // The request carries the base name, `soundExt`, `channelType` and optionally a fade.
    void stopMusic(const kit::SoundRequest& request) override;

    // Loads the twelve effects into the native sound pool (Android only; start-up calls it).
    void loadSoundForAndroids();

    // The pool ids, each set by loadSoundForAndroids.
    std::optional<int> hitButton, levelStart, specialPieceAppear, pieceDrop, pieceDestroy, zap, bombExplode,
        selectPiece, wrongMove, combox1, combox2, combox3;

  private:
    void playEffect(const char* baseName, const std::optional<int>& poolId);
    // Whether Android's music can be addressed; logs the missing setting once.
    bool hasRawPath();

    std::string androidPackage_;
    bool missingPackageLogged_ = false;
};

// The program's catalogue (`gameAudio`).
GameAudio& gameAudio();
// The same object, shared, as buttons hold it.
std::shared_ptr<GameAudio> sharedGameAudio();
// Makes the program's catalogue the one the rules engine and every button play through.
void installGameAudio();

}  // namespace game
