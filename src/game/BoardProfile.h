#pragma once

#include <functional>
#include <memory>

#include "game/rules/LinesUtils.h"

namespace sv {
class Layer;
}

// Where the rules' board meets the screen: its geometry for the screen profile in use, and touch
// positions through the board layer.
namespace game {

// The geometry of the screen profile that KVN::init fixed, with its sprite scale; a view of no
// profile takes the 1024x768 board.
BoardGeometry boardGeometryForProfile();

// Screen pixels to touch units through the board layer (`convertTouchPosX`, `convertTouchPosY`);
// the layer is held weakly, and once it has gone the layer scale counts as 1.
std::function<PiecePos(double x, double y)> boardTouchConversion(std::weak_ptr<sv::Layer> boardLayer);

}  // namespace game
