/*
 * Holds coloured vertices and draws them as a triangle fan or as separate triangles, as the deck's
 * single item, index 1. Setters that change the shape raise the revision, and each mesh gets its
 * own serial. draw() hands the canvas either the mesh itself or its expanded triangles.
 */
#include "engine/platform/VertexMesh.h"

#include <algorithm>
#include <atomic>

#include "engine/platform/Canvas.h"

namespace engine {

VertexMesh::VertexMesh() {
    static std::atomic<std::uint64_t> next{1};
    serial_ = next++;
}

void VertexMesh::setVertices(std::vector<Vertex> vertices) {
    vertices_ = std::move(vertices);
    ++revision_;
}

void VertexMesh::setPrimitive(Primitive p) {
    if (p == primitive_) return;
    primitive_ = p;
    ++revision_;
}

// Five vertices as a fan give (0,1,2), (0,2,3), (0,3,4). As separate triangles, seven give two and
// the last vertex is left out. Fewer than three give none.
std::vector<std::uint32_t> VertexMesh::triangleIndices() const {
    std::vector<std::uint32_t> indices;
    const auto n = static_cast<std::uint32_t>(vertices_.size());
    if (primitive_ == Primitive::TriangleFan) {
        for (std::uint32_t i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {0, i, i + 1});
    } else {
        for (std::uint32_t i = 0; i + 2 < n; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
    }
    return indices;
}

std::optional<Rect> VertexMesh::bounds(int index) const {
    if (index != 1 || vertices_.empty()) return std::nullopt;
    Rect r{vertices_[0].position.x, vertices_[0].position.y, vertices_[0].position.x, vertices_[0].position.y};
    for (const auto& v : vertices_) {
        r.x0 = std::min(r.x0, v.position.x);
        r.y0 = std::min(r.y0, v.position.y);
        r.x1 = std::max(r.x1, v.position.x);
        r.y1 = std::max(r.y1, v.position.y);
    }
    return r;
}

void VertexMesh::draw(int index, Canvas& canvas) const {
    if (index != 1) return;
    // The lock fails when no shared_ptr owns the mesh; its vertices are then copied out and passed
    // as plain triangles.
    if (const auto self = weak_from_this().lock()) {
        canvas.mesh(self);
        return;
    }
    const auto indices = triangleIndices();
    if (indices.empty()) return;
    std::vector<Vec2> positions;
    std::vector<Color> colors;
    for (const auto& v : vertices_) {
        positions.push_back(v.position);
        colors.push_back(v.color);
    }
    canvas.coloredTriangles(positions, colors, indices, shader_);
}

}  // namespace engine
