#include "engine/platform/DrawList.h"

#include <cmath>

#include "engine/platform/Texture.h"

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    kept_.clear();
}

namespace {

bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }
bool same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// An axis-aligned rectangle on whole pixels whose texture runs along the same axes at one
// texel a pixel.
bool texelExact(const Vertex (&c)[4], const Texture& t) {
    for (const Vertex& v : c)
        if (!whole(v.x) || !whole(v.y)) return false;
    const bool sidesAlongX = same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[1].x, c[2].x) && same(c[3].x, c[0].x);
    if (!sidesAlongX) return false;
    if (!same(c[0].v, c[1].v) || !same(c[2].v, c[3].v) || !same(c[1].u, c[2].u) || !same(c[3].u, c[0].u)) return false;
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    return same(std::fabs(c[1].u - c[0].u) * w, std::fabs(c[1].x - c[0].x)) &&
           same(std::fabs(c[2].v - c[1].v) * h, std::fabs(c[2].y - c[1].y));
}

}  // namespace

void DrawList::add(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                   const std::uint32_t* indices, std::size_t indexCount, bool exact) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (batches_.empty() || !(batches_.back().state == state)) {
        batches_.push_back({state, static_cast<std::uint32_t>(indices_.size()), 0});
        batches_.back().colour = vertices[0].rgba;
    }
    Batch& batch = batches_.back();
    for (std::size_t i = 0; i < vertexCount && batch.oneColour; ++i)
        batch.oneColour = vertices[i].rgba == batch.colour;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
    batch.texelExact = batch.texelExact && exact;
}

void DrawList::addQuad(const DrawState& state, const Vertex (&corners)[4]) {
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    add(state, corners, 4, kQuad, 6, state.texture != nullptr && texelExact(corners, *state.texture));
}

void DrawList::keep(std::shared_ptr<const Texture> texture) {
    if (texture && (kept_.empty() || kept_.back() != texture)) kept_.push_back(std::move(texture));
}

}  // namespace engine
