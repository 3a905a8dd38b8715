#pragma once

#include <memory>
#include <string>

namespace game {

// A piece's sprite on the board layer, as the rules drive it. The rules time every
// movement themselves; a sprite only shows it. Destroying the sprite takes it off the
// layer.
class PieceSprite {
 public:
  virtual ~PieceSprite() = default;
  virtual void setLocation(double x, double y) = 0;
  virtual void setScale(double sx, double sy) = 0;
  virtual void setPriority(int priority) = 0;
  // One straight run of a path, linear, over the given time.
  virtual void moveTo(double x, double y, double seconds) = 0;
  // Growth of a landing next piece, with the default ease.
  virtual void growTo(double sx, double sy, double seconds) = 0;
  virtual void setVisibleFollowedParticle(bool visible) = 0;
  virtual void removeFollowedParticle() = 0;
  // Makes the countdown badge when there is none and shows "number-<count>.png".
  virtual void showBadge(int count) = 0;
  virtual void removeBadge() = 0;
  // A stone is tinted grey; a piece whose count rises above 0 gets its colour back.
  virtual void setStoned(bool stoned) = 0;
  virtual void setFrame(const std::string& frameName) = 0;
  // Path arrows: degrees, and a mirror of the sprite's scale on either axis.
  virtual void setRotation(double /*degrees*/) {}
  virtual void setFlip(bool /*horizontal*/, bool /*vertical*/) {}
};

// Makes sprites of the game atlas on the board layer, at the layer's origin: pieces
// (`createPiece`) and the path arrows.
class PieceSpriteFactory {
 public:
  virtual ~PieceSpriteFactory() = default;
  virtual std::unique_ptr<PieceSprite> createPiece(int value, int colorValue) = 0;
  virtual std::unique_ptr<PieceSprite> createArrow(const std::string& frameName) = 0;
};

}  // namespace game
