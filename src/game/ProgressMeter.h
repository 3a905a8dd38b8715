#pragma once

#include <memory>
#include <optional>

#include "engine/math/Geometry.h"

#include "kit/KVNTimer.h"

namespace sv {
class Layer;
class Sprite;
}  // namespace sv

namespace game {

// Where the HUD places the meter on the board layer, in the layer's units.
struct MeterLayout {
  double barX = 0, barY = 0;      // the frame
  double meterX = 0, meterY = 0;  // the fill
};

// The HUD's level-progress meter: a frame and a fill clipped to the shown width, which moves
// one step a frame toward its target.
class ProgressMeter {
 public:
  ProgressMeter() = default;
  ~ProgressMeter();
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  // Keeps the layer and the layout, and forgets any meter built on an earlier game screen.
  void init(const std::shared_ptr<sv::Layer>& layer, const MeterLayout& layout = {});
  // Builds the frame and the fill, shown full, when the kept layer has none.
  void showMeter();
  // Moves the shown width to `progress` per cent (capped at 100) of the full width.
  void update(double progress);

  double maxSize() const { return maxSize_; }
  double currentSize() const { return currentSize_; }
  double targetSize() const { return targetSize_; }
  bool isMoving() const;
  // Units a step (one a frame): 2, 4 on the "@2x" profiles, 8 on the "@4x" ones.
  static double stepLength();
  // The clip of the fill, in the layer's units; none before showMeter.
  std::optional<engine::Rect> clipRect() const;
  const std::shared_ptr<sv::Sprite>& bar() const { return bar_; }
  const std::shared_ptr<sv::Sprite>& meter() const { return meter_; }

 private:
  void step();
  void redraw();

  std::weak_ptr<sv::Layer> layer_;
  MeterLayout layout_;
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
