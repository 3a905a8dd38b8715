/*
 * Starts from the rules' default geometry, overrides it for the first screen profile that matches,
 * and supplies a closure that turns touch coordinates into board positions.
 */
#include "game/BoardProfile.h"

#include "kit/KVN.h"
#include "kit/Utils.h"
#include "sv/display/Layer.h"

namespace game {

BoardGeometry boardGeometryForProfile() {
  BoardGeometry geometry = defaultBoardGeometry();
  if (kit::isGfx_16_9_640()) {
    geometry.cellWidth = geometry.cellHeight = 33.4;
    geometry.leftMargin = -68;
    geometry.topMargin = -131;
  } else if (kit::isGfx_3_2_320() || kit::isGfxiPhoneRetina()) {
    geometry.cellWidth = geometry.cellHeight = 31.5;
    geometry.leftMargin = -61;
    geometry.topMargin = -124;
  } else if (kit::isGfx_16_10_800() || kit::isGfx_16_10_1600() || kit::isGfx_16_9_1440() || kit::isGfx_16_9_720()) {
    // These profiles keep the default cell size, and only the margins change.
    geometry.leftMargin = -134;
    geometry.topMargin = -267;
  }
  // Set after the branches, so these three apply whichever profile matched.
  geometry.moveUnits = kit::iPhoneAdjust(400);
  geometry.globalScaleX = kit::GLOBAL_SCALE_X;
  geometry.globalScaleY = kit::GLOBAL_SCALE_Y;
  return geometry;
}

std::function<PiecePos(double x, double y)> boardTouchConversion(std::weak_ptr<sv::Layer> boardLayer) {
  return [boardLayer = std::move(boardLayer)](double x, double y) {
    // Locked once per call, so a live layer cannot be destroyed between the two conversions.
    const std::shared_ptr<sv::Layer> layer = boardLayer.lock();
    return PiecePos{kit::convertTouchPosX(x, layer.get()), kit::convertTouchPosY(y, layer.get())};
  };
}

}  // namespace game
