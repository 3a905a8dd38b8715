/*
 * Draws progress by clipping a full-size fill sprite with a scissor rectangle, so the sprite keeps
 * its scale while its right edge appears to move. A call to update() turns a percentage into a
 * target width and takes the first step at once; step() then re-arms its timer until the current
 * width equals the target. init() has to run before showMeter(), and updates before showMeter()
 * work on a zero width.
 */
#include "game/ProgressMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Prop.h"
#include "kit/KVN.h"
#include "kit/TexturePacker.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"

namespace game {
namespace {

constexpr const char* ATLAS_ID = "game";
constexpr double METER_SCALE = 0.95;
constexpr double STEP_SECONDS = 0.01;

// A frame's width in the units of the profile's own art: where "@2x" frames stand in, the atlas
// scale brings them back.
double artUnits(double frameUnits) {
  return kit::KVN::isInitialized() ? frameUnits * kit::KVN::getAtlasScale() : frameUnits;
}

}  // namespace

ProgressMeter& progressMeter() {
  static ProgressMeter meter;
  return meter;
}

ProgressMeter::~ProgressMeter() { kit::KVNTimer::cancelTimer(updateTimer_); }

void ProgressMeter::init(const std::shared_ptr<sv::Layer>& layer, const MeterLayout& layout) {
  kit::KVNTimer::cancelTimer(updateTimer_);
  updateTimer_ = nullptr;
  layer_ = layer;
  layout_ = layout;
  // Off whatever layer still shows them, so a layer never holds two meters.
  for (auto* sprite : {&bar_, &meter_}) {
    if (*sprite) (*sprite)->dispose();
    *sprite = nullptr;
  }
  maxSize_ = currentSize_ = targetSize_ = 0;
  fill_ = false;
}

void ProgressMeter::showMeter() {
  auto layer = layer_.lock();
  if (!layer || bar_) return;
  bar_ = kit::newSpriteFromSheet("progress-bar.png", ATLAS_ID, layer);
  bar_->setLoc(layout_.barX, layout_.barY);
  bar_->setScale(METER_SCALE, METER_SCALE);
  meter_ = kit::newSpriteFromSheet("progress.png", ATLAS_ID, layer);
  meter_->setLoc(layout_.meterX, layout_.meterY);
  meter_->setScale(METER_SCALE, METER_SCALE);
  maxSize_ = artUnits(meter_->getWidth());
  currentSize_ = targetSize_ = maxSize_;
  redraw();
}

double ProgressMeter::stepLength() {
  if (kit::is4xGfx()) return 8;
  if (kit::is2xGfx()) return 4;
  return 2;
}

bool ProgressMeter::isMoving() const { return updateTimer_ && updateTimer_->isArmed(); }

void ProgressMeter::update(double progress) {
  progress = std::clamp(progress, 0.0, 100.0);
  // At a full width of 205, 50 per cent gives floor(102.5) = 102, so the target is a whole number
  // of units.
  targetSize_ = std::floor(maxSize_ * progress / 100);
  // The direction is fixed here for the whole run; a later update() picks it anew from wherever
  // the width then stands.
  fill_ = !(currentSize_ > targetSize_);
  step();
}

void ProgressMeter::step() {
  kit::KVNTimer::cancelTimer(updateTimer_);
  updateTimer_ = nullptr;
  const double length = stepLength();
  // The last step is cut to land exactly on the target, which the inequality test below relies on
  // to stop: from 105 down to 102 by 2 goes 103, then 102.
  currentSize_ = fill_ ? std::min(currentSize_ + length, targetSize_) : std::max(currentSize_ - length, targetSize_);
  redraw();
  // The meter is a singleton that outlives every screen; the timer only touches its own sprites.
  if (currentSize_ != targetSize_) updateTimer_ = kit::KVNTimer::startTimer(STEP_SECONDS, [this] { step(); });
}

std::optional<engine::Rect> ProgressMeter::clipRect() const {
  if (!meter_) return std::nullopt;
  const double shown = std::floor(currentSize_);
  // meterX is the centre of the fill, so its left edge lies half the full width away and stays put
  // while only the right edge follows the shown width.
  const double left = layout_.meterX - maxSize_ / 2 * kit::GLOBAL_SCALE_X;
  const double halfHeight = artUnits(meter_->getHeight()) / 2 * kit::GLOBAL_SCALE_Y;
  return engine::Rect{static_cast<float>(left), static_cast<float>(layout_.meterY - halfHeight),
                      static_cast<float>(left + shown * kit::GLOBAL_SCALE_X),
                      static_cast<float>(layout_.meterY + halfHeight)};
}

void ProgressMeter::redraw() {
  if (!meter_) return;
  auto scissor = std::make_shared<engine::ScissorRect>();
  scissor->rect = *clipRect();
  meter_->prop().setScissor(std::move(scissor));
}

}  // namespace game
