#pragma once

#include <memory>

#include "kit/KVNTimer.h"

namespace sv {
class Layer;
class Sprite;
}  // namespace sv

namespace game {

// The HUD's level-progress meter: a frame and a fill clipped to the shown width, which moves
// one step a frame toward its target.
class ProgressMeter {
 public:
  // Keeps the layer and forgets any meter built on an earlier game screen.
  void init(const std::shared_ptr<sv::Layer>& layer);
  // Builds the frame and the fill, shown full, when the kept layer has none.
  void showMeter();
  // Moves the shown width to `progress` per cent (capped at 100) of the full width.
  void update(double progress);

  double maxSize() const { return maxSize_; }
  double currentSize() const { return currentSize_; }
  double targetSize() const { return targetSize_; }
  bool isMoving() const;
  const std::shared_ptr<sv::Sprite>& bar() const { return bar_; }
  const std::shared_ptr<sv::Sprite>& meter() const { return meter_; }

 private:
  void step();
  void redraw();

  std::weak_ptr<sv::Layer> layer_;
  std::shared_ptr<sv::Sprite> bar_;
  std::shared_ptr<sv::Sprite> meter_;
  double maxSize_ = 0;
  double currentSize_ = 0;
  double targetSize_ = 0;
  bool fill_ = false;
  kit::KVNTimer::Record updateTimer_;
};

ProgressMeter& progressMeter();

}  // namespace game
