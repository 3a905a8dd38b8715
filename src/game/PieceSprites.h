#pragma once

#include <memory>
#include <string>

#include "game/rules/LinesEnginePorts.h"
#include "game/rules/LinesPieceSprite.h"
#include "game/rules/RulesRandom.h"

namespace sv {
class Animation;
class Layer;
class Sprite;
}  // namespace sv

namespace game {

// The grey of a stone.
inline constexpr double PIECE_STONED_COLOR[4] = {0.5, 0.5, 0.5, 1};

// The seconds a particle effect lingers after its piece has gone.
inline constexpr double PARTICLE_REMOVAL_DELAY = 0.1;

struct PieceFrame {
  std::string name;
  int colorValue = 0;  // the colour shown by a multi-destroy piece, else 0
};

// The atlas frame of a piece by value. A multi-destroy piece without a colour of 1 to 7 shows a
// colour drawn from `presentationRandom`; an unknown value gives an empty name.
PieceFrame pieceFrameFor(int value, int colorValue, RulesRandom& presentationRandom);

// Where a countdown badge sits on its piece, in the piece's own units before the kit's
// link adjustment (the HUD layout's BADGE_POS_X, BADGE_POS_Y).
struct BadgeOffset {
  double x = 0;
  double y = 0;
};

// A sprite of the game atlas on the board layer. Scales given to it are relative to the frame at
// the profile's scale; its badge and its effect follow it. Destroying it takes its effect
// away (after PARTICLE_REMOVAL_DELAY), its badge and itself off the layer.
class BoardPieceSprite final : public PieceSprite {
 public:
  BoardPieceSprite(std::shared_ptr<sv::Sprite> sprite, std::shared_ptr<sv::Layer> layer,
                   ParticleHelperPort* particleHelper, BadgeOffset badgeOffset);
  ~BoardPieceSprite() override;
  BoardPieceSprite(const BoardPieceSprite&) = delete;
  BoardPieceSprite& operator=(const BoardPieceSprite&) = delete;

  void setLocation(double x, double y) override;
  void setScale(double sx, double sy) override;
  void setPriority(int priority) override;
  void moveTo(double x, double y, double seconds) override;
  void growTo(double sx, double sy, double seconds) override;
  void setVisibleFollowedParticle(bool visible) override;
  void removeFollowedParticle() override;
  void showBadge(int count) override;
  void removeBadge() override;
  void setStoned(bool stoned) override;
  void setFrame(const std::string& frameName) override;
  void setRotation(double degrees) override;
  void setFlip(bool horizontal, bool vertical) override;

  // Takes the effect that follows the sprite (drawn at PIECE_PRIORITY - 15).
  void attachParticleObject(std::shared_ptr<ParticleObject> particleObject);

  const std::shared_ptr<sv::Sprite>& sprite() const { return sprite_; }
  const std::shared_ptr<sv::Sprite>& badge() const { return badge_; }
  const std::shared_ptr<ParticleObject>& particleObject() const { return particleObject_; }

 private:
  void stopAnimations();
  void placeBadge();
  void applyScale();

  std::shared_ptr<sv::Sprite> sprite_;
  std::weak_ptr<sv::Layer> layer_;
  ParticleHelperPort* particleHelper_;
  BadgeOffset badgeOffset_;
  std::shared_ptr<sv::Sprite> badge_;
  std::shared_ptr<ParticleObject> particleObject_;
  std::shared_ptr<sv::Animation> move_;
  struct {
    double x = 0, y = 0;
  } moveTarget_;
  std::shared_ptr<sv::Animation> growth_;
  // The frame's own scale (profile and atlas scale, y mirrored by the atlas), times the scale
  // asked for, times the flips.
  double baseX_ = 1, baseY_ = 1;
  double scaleX_ = 1, scaleY_ = 1;
  double flipX_ = 1, flipY_ = 1;
};

// Makes the piece and arrow sprites of the game atlas on one board layer (`createPiece`).
class BoardPieceSpriteFactory final : public PieceSpriteFactory {
 public:
  // The layer is held weakly: once it has gone, sprites are made off any layer. The particle
  // helper is borrowed; none makes no effects.
  BoardPieceSpriteFactory(std::shared_ptr<sv::Layer> layer, ParticleHelperPort* particleHelper,
                          std::shared_ptr<RulesRandom> presentationRandom, BadgeOffset badgeOffset);

  std::unique_ptr<PieceSprite> createPiece(int value, int colorValue) override;
  std::unique_ptr<PieceSprite> createArrow(const std::string& frameName) override;

 private:
  std::unique_ptr<BoardPieceSprite> make(const std::string& frameName);

  std::weak_ptr<sv::Layer> layer_;
  ParticleHelperPort* particleHelper_;
  std::shared_ptr<RulesRandom> presentationRandom_;
  BadgeOffset badgeOffset_;
};

}  // namespace game
