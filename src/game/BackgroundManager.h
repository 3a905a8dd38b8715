#pragma once

#include <memory>
#include <string>

namespace sv {
class Animation;
class Layer;
class Sprite;
}  // namespace sv

namespace game {

// The game screen's backgrounds: 1, 2, 3, 1 ... at each level-up, drawn opaque.
class BackgroundManager {
 public:
  // Background 0, keeps the layer; `bg` is the current slot.
  void init(const std::shared_ptr<sv::Layer>& layer);
  void loadBackground();
  // The layer dims to half and back, 2 s each way.
  void dimBackground();
  // Takes the current slot's sprite off the layer and makes the other slot current.
  void unloadBackground();

  int bgNum() const { return bgNum_; }
  // The sprite shown now, or null.
  std::shared_ptr<sv::Sprite> current() const;
  // "images/game/bg/bg-<n><ASSET_SUFFIX>.jpg".
  static std::string imagePath(int bgNum);
  // 1.11, 1.25 or 1 by profile.
  static double backgroundScale();

 private:
  int bgNum_ = 0;
  std::weak_ptr<sv::Layer> layer_;
  std::shared_ptr<sv::Sprite> bg_;
  std::shared_ptr<sv::Sprite> bgOther_;
  bool other_ = false;
  std::shared_ptr<sv::Animation> dimAnim_;
};

BackgroundManager& backgroundManager();

}  // namespace game
