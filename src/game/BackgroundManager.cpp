#include "game/BackgroundManager.h"

#include "engine/graphics/DrawList.h"
#include "kit/KVN.h"
#include "sv/display/Animation.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"

namespace game {
namespace {

constexpr int BACKGROUND_COUNT = 3;
constexpr double DIM_SECONDS = 2;

}  // namespace

BackgroundManager& backgroundManager() {
  static BackgroundManager manager;
  return manager;
}

std::string BackgroundManager::imagePath(int bgNum) {
  return "images/game/bg/bg-" + std::to_string(bgNum) + kit::ASSET_SUFFIX + ".jpg";
}

double BackgroundManager::backgroundScale() {
  if (kit::isGfx_16_9_640()) return 1.11;
  if (kit::isGfx_16_9_720() || kit::isGfx_16_9_1440() || kit::isGfx_16_10_800() || kit::isGfx_16_10_1600())
    return 1.25;
  return 1;
}

void BackgroundManager::init(const std::shared_ptr<sv::Layer>& layer) {
  if (dimAnim_) dimAnim_->stop();
  dimAnim_ = nullptr;
  bgNum_ = 0;
  layer_ = layer;
  // Off whatever layer still shows them, so a layer never holds two backgrounds.
  for (auto* slot : {&bg_, &bgOther_}) {
    if (*slot) (*slot)->dispose();
    *slot = nullptr;
  }
  other_ = false;
}

std::shared_ptr<sv::Sprite> BackgroundManager::current() const { return other_ ? bgOther_ : bg_; }

void BackgroundManager::loadBackground() {
  auto layer = layer_.lock();
  if (!layer) return;
  bgNum_ = bgNum_ % BACKGROUND_COUNT + 1;
  auto sprite = sv::Sprite::create(imagePath(bgNum_));
  // A full-screen photograph: it replaces what is under it, with neither blending nor colour work.
  sprite->prop().setShader(engine::Shader::TextureOnly);
  const double scale = backgroundScale();
  if (scale != 1) sprite->setScale(scale, scale);
  sprite->setLayer(layer);
  if (!current()) {
    (other_ ? bgOther_ : bg_) = std::move(sprite);
    return;
  }
  // The new one is on the layer before the old one leaves, so the layer never shows nothing.
  (other_ ? bg_ : bgOther_) = std::move(sprite);
  unloadBackground();
}

void BackgroundManager::dimBackground() {
  auto layer = layer_.lock();
  if (!layer) return;
  if (dimAnim_) dimAnim_->stop();
  dimAnim_ = sv::Animation::create(layer);
  dimAnim_->seekColor(0.5, 0.5, 0.5, 1, DIM_SECONDS).seekColor(1, 1, 1, 1, DIM_SECONDS).play();
}

void BackgroundManager::unloadBackground() {
  auto& slot = other_ ? bgOther_ : bg_;
  if (slot) slot->dispose();
  slot = nullptr;
  other_ = !other_;
}

}  // namespace game
