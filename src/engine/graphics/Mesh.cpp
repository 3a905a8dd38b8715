/*
 * Gives each mesh a serial from an atomic counter, raises a revision when vertices or primitive
 * change, and expands the primitive into triangle indices.
 */
#include "engine/graphics/Mesh.h"

#include <atomic>

namespace engine {

Mesh::Mesh() {
    static std::atomic<std::uint64_t> next{1};
    serial_ = next++;
}

void Mesh::setVertices(std::vector<Vertex> vertices) {
    vertices_ = std::move(vertices);
    ++revision_;
}

void Mesh::setPrimitive(Primitive p) {
    if (p == primitive_) return;
    primitive_ = p;
    ++revision_;
}

std::vector<std::uint32_t> Mesh::triangleIndices() const {
    std::vector<std::uint32_t> indices;
    const auto n = static_cast<std::uint32_t>(vertices_.size());
    if (primitive_ == Primitive::TriangleFan) {
        // Five vertices give 0 1 2, 0 2 3 and 0 3 4; fewer than three give none.
        for (std::uint32_t i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {0, i, i + 1});
    } else {
        for (std::uint32_t i = 0; i + 2 < n; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
    }
    return indices;
}

}  // namespace engine
