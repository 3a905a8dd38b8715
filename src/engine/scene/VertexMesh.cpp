/*
 * Gives a mesh its bounding box and draws it by one of two routes. A mesh owned by a shared_ptr is
 * handed to the canvas whole, while one held any other way has its vertices copied into arrays on
 * every draw.
 */
#include "engine/scene/VertexMesh.h"

#include <algorithm>

#include "engine/graphics/Canvas.h"

namespace engine {

std::optional<Rect> VertexMesh::bounds(int index) const {
    if (index != 1 || vertices().empty()) return std::nullopt;
    // Starting from the first vertex rather than from zeros keeps the origin out of the box.
    Rect r{vertices()[0].position.x, vertices()[0].position.y, vertices()[0].position.x, vertices()[0].position.y};
    for (const auto& v : vertices()) {
        r.x0 = std::min(r.x0, v.position.x);
        r.y0 = std::min(r.y0, v.position.y);
        r.x1 = std::max(r.x1, v.position.x);
        r.y1 = std::max(r.y1, v.position.y);
    }
    return r;
}

void VertexMesh::draw(int index, Canvas& canvas) const {
    if (index != 1) return;
    // lock() yields null when no shared_ptr owns this object, for example when it lives on the
    // stack.
    if (const auto self = weak_from_this().lock()) {
        canvas.mesh(self);
        return;
    }
    const auto indices = triangleIndices();
    if (indices.empty()) return;
    std::vector<Vec2> positions;
    std::vector<Color> colors;
    for (const auto& v : vertices()) {
        positions.push_back(v.position);
        colors.push_back(v.color);
    }
    canvas.coloredTriangles(positions, colors, indices, shader());
}

}  // namespace engine
