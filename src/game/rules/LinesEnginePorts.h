#pragma once

#include <map>
#include <optional>
#include <string>

#include <memory>

#include "game/rules/GameHandlerPort.h"
#include "game/rules/GameSaveData.h"
#include "game/rules/LinesPieceSprite.h"
#include "kit/SoundRequest.h"

namespace sv {
class DisplayObject;
class Layer;
}  // namespace sv

// What the rules engine tells the rest of the game. None of these calls changes the
// rules; each has a do-nothing default so that a screen implements what it shows.

namespace game {

// The in-game HUD (`gameBoard`).
class GameBoardPort {
 public:
  virtual ~GameBoardPort() = default;
  // Builds the HUD on a game screen's board layer and control layer; once per game screen.
  virtual void init(int /*mode*/, const std::shared_ptr<sv::Layer>& /*layer*/,
                    const std::shared_ptr<sv::Layer>& /*controlLayer*/) {}
  virtual void updateScore(int /*score*/) {}
  virtual void updateLevel(int /*level*/) {}
  virtual void updateScoreProgress(int /*levelScore*/, int /*requiredScores*/) {}
  virtual void levelUp() {}
  virtual void showMatch5Dialog() {}
  virtual void gameOver() {}
  virtual void createComboEffect(int /*combo*/, double /*x*/, double /*y*/) {}
  virtual void hideComboEffect() {}
  virtual void showSelectPiece(double /*x*/, double /*y*/) {}
  virtual void hideSelectPiece() {}
};

// The sound catalogue (`gameAudio`), with its names as they are spelt.
class GameAudioPort {
 public:
  virtual ~GameAudioPort() = default;
  virtual void playLevelStartSound() {}
  virtual void playLevelUpSound() {}
  virtual void playEffectSound() {}
  virtual void playSingleBlockDropSound() {}
  virtual void playSpecialPieceAppearSound() {}
  virtual void playSpiecalPieceScore() {}
  virtual void playSpiecalPieceExplosion() {}
  virtual void playSelectPieceSound() {}
  virtual void playWrongMovingSound() {}
  virtual void playButtonSound() {}
  // Music by base name and extension on the music channel.
  virtual void playMusic(const kit::SoundRequest& /*request*/) {}
  virtual void stopMusic(const kit::SoundRequest& /*request*/) {}
};

// The looping effect that follows a special piece; its piece sprite owns it.
class ParticleObject {
 public:
  virtual ~ParticleObject() = default;
  // Stopping the emitter hides the effect, starting it shows it again.
  virtual void startEmitter() {}
  virtual void stopEmitter() {}
  // The emitter's location follows the prop's transform.
  virtual void follow(const std::shared_ptr<sv::DisplayObject>& /*prop*/) {}
  virtual void setPriority(int /*priority*/) {}
};

// The board effects (`particleHelper`).
class ParticleHelperPort {
 public:
  virtual ~ParticleHelperPort() = default;
  virtual void createPieceDestroyEffect(double /*x*/, double /*y*/, int /*value*/) {}
  // Nothing for a normal piece; a looping effect for the special pieces.
  virtual std::shared_ptr<ParticleObject> createSpecialPieceEffect(const std::shared_ptr<sv::Layer>& /*layer*/,
                                                                   int /*value*/, int /*colorValue*/, double /*x*/,
                                                                   double /*y*/) {
    return nullptr;
  }
  // Stops the emitter at once and takes the effect away after `delay` seconds.
  virtual void removeParticleObject(const std::shared_ptr<ParticleObject>& /*object*/, double /*delay*/) {}
  virtual void createSparkingEffect(const std::shared_ptr<sv::Layer>& /*layer*/, double /*x*/, double /*y*/,
                                    double /*width*/, double /*height*/, double /*seconds*/) {}
  // Built when a game screen is made, dropped when it goes.
  virtual void createCache(const std::shared_ptr<sv::Layer>& /*layer*/) {}
  virtual void destroyCache() {}
};

// The in-game playlist (`musicManager`).
class MusicManagerPort {
 public:
  virtual ~MusicManagerPort() = default;
  virtual void init() {}
  virtual void playTracks() {}
  virtual void stop() {}
};

// Saved data (`GameData`): the saved games and the persistent `state` flags.
class GameDataPort {
 public:
  virtual ~GameDataPort() = default;
  virtual bool stateFlag(const std::string& /*name*/) const { return false; }
  virtual void setStateFlag(const std::string& /*name*/, bool /*value*/) {}
  virtual void saveState() {}
  virtual void saveGame(int /*gameMode*/, const GameSaveData& /*data*/) {}
  virtual std::optional<GameSaveData> loadGame(int /*gameMode*/) { return std::nullopt; }
};

// The leaderboard facade (`sgs`).
class SocialGamingPort {
 public:
  virtual ~SocialGamingPort() = default;
  virtual void init() {}
  virtual void showLeaderboards() {}
  // The board `id`; none means the platform's default board.
  virtual void showLeaderboard(const std::optional<std::string>& /*id*/) {}
  virtual std::string leaderboardId(int gameMode) const {
    return gameMode == GAME_MODE_ARCADE ? "LEADERBOARD_ID_ARCADE" : "LEADERBOARD_ID_CLASSIC";
  }
  virtual void submitScore(const std::string& /*leaderboardId*/, int /*score*/) {}
};

class AnalyticsPort {
 public:
  virtual ~AnalyticsPort() = default;
  virtual void init() {}
  virtual void logEvent(const std::string& /*name*/, int /*count*/, const std::map<std::string, std::string>& /*attributes*/) {}
};

// The port, or one that does nothing.
template <typename Port>
Port& portOr(Port* port) {
  static Port silent;
  return port ? *port : silent;
}

// Borrowed; a missing one is silent.
struct LinesEnginePorts {
  GameBoardPort* gameBoard = nullptr;
  GameAudioPort* gameAudio = nullptr;
  ParticleHelperPort* particleHelper = nullptr;
  MusicManagerPort* musicManager = nullptr;
  GameDataPort* gameData = nullptr;
  SocialGamingPort* sgs = nullptr;
  AnalyticsPort* analytics = nullptr;
  GameHandlerPort* gameHandler = nullptr;
  PieceSpriteFactory* pieceSprites = nullptr;
};

}  // namespace game
