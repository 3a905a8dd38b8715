/*
 * Draws the pieces and arrows of the board as atlas sprites. The factory picks a frame by value,
 * wraps the sprite and attaches the effect that the particle helper makes for it. Each piece keeps
 * its frame's scale, the scale asked for and its flips apart and multiplies them when one changes.
 * Moving and growing are separate animations, so they can run together. The badge is a sprite of
 * its own, which has to be placed again whenever the piece is moved or scaled directly.
 */
#include "game/PieceSprites.h"

#include <array>

#include "game/rules/LinesConstants.h"
#include "game/rules/LinesUtils.h"
#include "kit/Datablocks.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "sv/display/Animation.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"

namespace game {
namespace {

constexpr int kEffectPriority = PIECE_PRIORITY - 15;
constexpr int kFirstBadgeCount = COUNTDOWN_START;

// `colorValue` must lie in 1 to MAX_PIECE_TYPES, as it is not checked here; pieceFrameFor sees to
// that.
const char* multiDestroyFrame(int colorValue) {
  static constexpr std::array<const char*, MAX_PIECE_TYPES> frames = {
      "blend-white.png", "blend-cayon.png",  "blend-green.png", "blend-red.png",
      "blend-blue.png",  "blend-purple.png", "blend-orange.png"};
  return frames[colorValue - 1];
}

std::string badgeFrame(int count) { return "number-" + std::to_string(count) + ".png"; }

}  // namespace

// Value 1 gives "monster-white-1.png" with colour 0. Only a multi-destroy piece reports a colour,
// so that its effect can match a colour drawn here.
PieceFrame pieceFrameFor(int value, int colorValue, RulesRandom& presentationRandom) {
  if (const char* normal = getNormalPieceGfxName(value)) return {std::string(normal) + "-1.png", 0};
  switch (value) {
    case SPECIAL_PIECE_MULTI_COLOR: return {"Multi-color.png", 0};
    case SPECIAL_PIECE_BOMB: return {"Bomb.png", 0};
    case SPECIAL_PIECE_MEGA_BOMB: return {"LARGER-BOMB.png", 0};
    case SPECIAL_PIECE_MULTI_DESTROY: {
      // The generator is used only when no valid colour was given, so other pieces do not advance
      // its sequence.
      const int colour = isNormalPieceValue(colorValue) ? colorValue : presentationRandom.uniformInt(1, MAX_PIECE_TYPES);
      return {multiDestroyFrame(colour), colour};
    }
    default: return {};
  }
}

// ---- a piece sprite ----------------------------------------------------------------

BoardPieceSprite::BoardPieceSprite(std::shared_ptr<sv::Sprite> sprite, std::shared_ptr<sv::Layer> layer,
                                   ParticleHelperPort* particleHelper, BadgeOffset badgeOffset)
    : sprite_(std::move(sprite)), layer_(layer), particleHelper_(particleHelper), badgeOffset_(badgeOffset) {
  // Must be read before anything scales the sprite, since all later scales are multiples of it.
  const sv::Point3 scale = sprite_->getScl();
  baseX_ = scale.x;
  baseY_ = scale.y;
}

// The animations hold the sprite and the badge as targets, so they stop before either is
// destroyed. The effect is released while the sprite it follows still exists.
BoardPieceSprite::~BoardPieceSprite() {
  stopAnimations();
  removeFollowedParticle();
  removeBadge();
  kit::safeDestroy(sprite_);
}

void BoardPieceSprite::stopAnimations() {
  // Goes over the addresses of the members, so that the reset clears the members and not copies.
  for (std::shared_ptr<sv::Animation>* animation : {&move_, &growth_}) {
    if (*animation) (*animation)->stop();
    animation->reset();
  }
}

// A move still running would carry the sprite away from the place set here.
void BoardPieceSprite::setLocation(double x, double y) {
  if (move_) move_->stop();
  move_.reset();
  sprite_->setLoc(x, y);
  placeBadge();
}

// A base of 0.5, an asked scale of 1.2 and a flip of -1 give -0.6. growTo aims at the same
// product, so the two must change together.
void BoardPieceSprite::applyScale() {
  sprite_->setScl(baseX_ * scaleX_ * flipX_, baseY_ * scaleY_ * flipY_);
  placeBadge();
}

// Ends a running growth, which would otherwise overwrite this scale.
void BoardPieceSprite::setScale(double sx, double sy) {
  if (growth_) growth_->stop();
  growth_.reset();
  scaleX_ = sx;
  scaleY_ = sy;
  applyScale();
}

void BoardPieceSprite::setPriority(int priority) { sprite_->setPriority(priority); }

void BoardPieceSprite::moveTo(double x, double y, double seconds) {
  // The rules time the runs; a run that the sprite has not quite finished ends where it was
  // going before the next begins.
  if (move_ && move_->isRunning()) setLocation(moveTarget_.x, moveTarget_.y);
  if (move_) move_->stop();
  moveTarget_ = {x, y};
  // Read after the jump, because the animation takes a step relative to this place and not a
  // target.
  const sv::Point3 from = sprite_->getLoc();
  sv::Animation::Targets targets{sprite_};
  if (badge_) targets.push_back(badge_);
  // Both move by the same step, so the badge keeps its place on the piece.
  move_ = sv::Animation::create(std::move(targets), seconds, engine::EaseType::Linear);
  move_->moveLoc(x - from.x, y - from.y, 0);
  move_->play();
}

void BoardPieceSprite::growTo(double sx, double sy, double seconds) {
  if (growth_) growth_->stop();
  // The goal is stored at once, so a later flip works from the final scale and not from one
  // halfway.
  scaleX_ = sx;
  scaleY_ = sy;
  growth_ = sv::Animation::create(sprite_, seconds);
  growth_->seekScl(baseX_ * sx * flipX_, baseY_ * sy * flipY_, 1);
  growth_->play();
}

// Null is accepted and leaves the piece without an effect, as for pieces that have none.
void BoardPieceSprite::attachParticleObject(std::shared_ptr<ParticleObject> particleObject) {
  particleObject_ = std::move(particleObject);
  if (!particleObject_) return;
  particleObject_->setPriority(kEffectPriority);
  particleObject_->follow(sprite_);
}

void BoardPieceSprite::setVisibleFollowedParticle(bool visible) {
  if (!particleObject_) return;
  if (visible)
    particleObject_->startEmitter();
  else
    particleObject_->stopEmitter();
}

// The member is emptied before the helper is called, so a second call, such as the destructor's,
// does nothing.
void BoardPieceSprite::removeFollowedParticle() {
  if (!particleObject_) return;
  std::shared_ptr<ParticleObject> object = std::move(particleObject_);
  particleObject_.reset();
  portOr(particleHelper_).removeParticleObject(object, PARTICLE_REMOVAL_DELAY);
}

void BoardPieceSprite::showBadge(int count) {
  // The sprite is made once, with the first countdown frame; each count, the first included, then
  // only swaps its image.
  if (!badge_) {
    badge_ = kit::newSpriteFromSheet(badgeFrame(kFirstBadgeCount), kit::getGameAssetsId(), layer_.lock());
    badge_->setPriority(PIECE_BADGE_PRIORITY);
    placeBadge();
  }
  kit::replaceImageForSprite(*badge_, badgeFrame(count), kit::getGameAssetsId());
}

void BoardPieceSprite::removeBadge() {
  if (!badge_) return;
  // The running move may hold the badge as a target, so it ends before the badge is destroyed.
  if (move_) move_->stop();
  move_.reset();
  kit::safeDestroy(badge_);
  badge_.reset();
}

// The offset is in the piece's own units: it grows and shrinks with the piece.
void BoardPieceSprite::placeBadge() {
  if (!badge_) return;
  const sv::Point3 at = sprite_->getLoc();
  const sv::Point3 scale = sprite_->getScl();
  // The scale can be negative through a flip or the atlas's mirrored y. Its absolute value keeps
  // the badge on the same side: an adjusted offset of 10 at scale -0.5 gives 5, not -5.
  badge_->setLoc(at.x + kit::setAttrLinkAdjust(badgeOffset_.x) * std::abs(scale.x),
                 at.y + kit::setAttrLinkAdjust(badgeOffset_.y) * std::abs(scale.y));
}

// Full white takes the tint off again and shows the frame in its own colours.
void BoardPieceSprite::setStoned(bool stoned) {
  if (stoned)
    sprite_->setColor(PIECE_STONED_COLOR[0], PIECE_STONED_COLOR[1], PIECE_STONED_COLOR[2], PIECE_STONED_COLOR[3]);
  else
    sprite_->setColor(1, 1, 1, 1);
}

// The base scale stays the one read from the first frame.
void BoardPieceSprite::setFrame(const std::string& frameName) {
  kit::replaceImageForSprite(*sprite_, frameName, kit::getGameAssetsId());
}

void BoardPieceSprite::setRotation(double degrees) { sprite_->setRot(0, 0, degrees); }

// Changes only the signs, so the scale asked for survives, and false for both undoes an earlier
// flip.
void BoardPieceSprite::setFlip(bool horizontal, bool vertical) {
  flipX_ = horizontal ? -1 : 1;
  flipY_ = vertical ? -1 : 1;
  applyScale();
}

// ---- the factory -------------------------------------------------------------------

BoardPieceSpriteFactory::BoardPieceSpriteFactory(std::shared_ptr<sv::Layer> layer, ParticleHelperPort* particleHelper,
                                                 std::shared_ptr<RulesRandom> presentationRandom,
                                                 BadgeOffset badgeOffset)
    : layer_(layer),
      particleHelper_(particleHelper),
      presentationRandom_(presentationRandom ? std::move(presentationRandom) : std::make_shared<RulesRandom>()),
      badgeOffset_(badgeOffset) {}

std::unique_ptr<BoardPieceSprite> BoardPieceSpriteFactory::make(const std::string& frameName) {
  const std::shared_ptr<sv::Layer> layer = layer_.lock();
  return std::make_unique<BoardPieceSprite>(kit::newSpriteFromSheet(frameName, kit::getGameAssetsId(), layer), layer,
                                            particleHelper_, badgeOffset_);
}

// The frame is chosen first because the effect needs the colour that may have been drawn for it.
// The effect is made at 0, 0 and takes its place by following the sprite.
std::unique_ptr<PieceSprite> BoardPieceSpriteFactory::createPiece(int value, int colorValue) {
  const PieceFrame frame = pieceFrameFor(value, colorValue, *presentationRandom_);
  std::unique_ptr<BoardPieceSprite> piece = make(frame.name);
  piece->attachParticleObject(
      portOr(particleHelper_).createSpecialPieceEffect(layer_.lock(), value, frame.colorValue, 0, 0));
  return piece;
}

// An arrow gets no effect and draws nothing from the generator.
std::unique_ptr<PieceSprite> BoardPieceSpriteFactory::createArrow(const std::string& frameName) {
  return make(frameName);
}

}  // namespace game
