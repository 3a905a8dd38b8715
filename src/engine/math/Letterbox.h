#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Geometry.h"

namespace engine {

// Where a picture of a fixed size lies in a target of another size (a window stretched from
// outside): scaled evenly until it touches two opposite sides, centred, with bars beside it or
// above and below it. The frame is drawn there and the pointer is mapped back through it, so
// what the player sees and what the pointer touches agree.
struct Letterbox {
    int x = 0, y = 0;           // the picture's top left corner in the target's pixels
    int width = 0, height = 0;  // its size there
    int pictureWidth = 0, pictureHeight = 0;

    // A point of the target in the picture's coordinates; points on the bars fall outside it.
    Vec2 toPicture(float targetX, float targetY) const {
        if (width <= 0 || height <= 0) return {targetX, targetY};
        return {(targetX - static_cast<float>(x)) * static_cast<float>(pictureWidth) / static_cast<float>(width),
                (targetY - static_cast<float>(y)) * static_cast<float>(pictureHeight) / static_cast<float>(height)};
    }
    bool fillsTarget(int targetWidth, int targetHeight) const {
        return x == 0 && y == 0 && width == targetWidth && height == targetHeight;
    }
};

inline Letterbox fitPicture(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight) {
    Letterbox box{0, 0, targetWidth, targetHeight, pictureWidth, pictureHeight};
    if (pictureWidth <= 0 || pictureHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return box;
    const double scale = std::min(static_cast<double>(targetWidth) / pictureWidth,
                                  static_cast<double>(targetHeight) / pictureHeight);
    box.width = std::min(targetWidth, static_cast<int>(std::lround(pictureWidth * scale)));
    box.height = std::min(targetHeight, static_cast<int>(std::lround(pictureHeight * scale)));
    box.x = (targetWidth - box.width) / 2;
    box.y = (targetHeight - box.height) / 2;
    return box;
}

}  // namespace engine
