#pragma once

#include <span>

#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"

namespace engine {

// Cuts a quad (corners in drawing order, a parallelogram whose texture coordinates run along its
// sides) down to the part that shows its texture's opaque rectangle grown by `margin` texels on
// every side (1 for linear filtering, which reads the texels beside), with the same texture
// coordinates at every pixel it still covers; one showing nothing shrinks to a point. Quads of
// any other shape, or with corners of different colours, are left as they are. Whether the quad
// changed.
bool trimToOpaque(std::span<Vertex, 4> quad, const Texture& texture, int margin = 0);

}  // namespace engine
