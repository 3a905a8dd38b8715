/*
 * Gathers a frame's triangles into one vertex array and one index array, cut into batches wherever
 * the draw state changes. Both add and addQuad end in append, which joins the last batch or opens
 * a new one and narrows that batch's flags; addQuad first measures its corners to learn which
 * flags still hold. Batches keep the order of the calls. The states point at textures and programs
 * without owning them, and keep holds shared references until clear.
 */
#include "engine/platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/ShaderProgram.h"
#include "engine/platform/Texture.h"

namespace engine {

// The vectors keep their capacity for the next frame. Batches go before the kept references, so
// none is left pointing at a texture freed here.
void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    kept_.clear();
    keptPrograms_.clear();
}

namespace {

bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }
bool same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// An axis-aligned rectangle on whole pixels whose texture runs along the same axes at one
// texel a pixel.
bool texelExact(const Vertex (&c)[4], const Texture& t) {
    for (const Vertex& v : c)
        if (!whole(v.x) || !whole(v.y)) return false;
    // Corner 1 must lie along x from corner 0, and corner 2 along y from corner 1; a quad listed
    // down its side first does not count as exact.
    const bool sidesAlongX = same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[1].x, c[2].x) && same(c[3].x, c[0].x);
    if (!sidesAlongX) return false;
    if (!same(c[0].v, c[1].v) || !same(c[2].v, c[3].v) || !same(c[1].u, c[2].u) || !same(c[3].u, c[0].u)) return false;
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    // Compares texels with pixels: u from 0 to 0.5 on a texture 64 wide is 32 texels, which
    // matches a side of 32 pixels. The absolute values let a mirrored quad pass.
    return same(std::fabs(c[1].u - c[0].u) * w, std::fabs(c[1].x - c[0].x)) &&
           same(std::fabs(c[2].v - c[1].v) * h, std::fabs(c[2].y - c[1].y));
}

// A square of one colour showing its whole texture upright, as a point sprite does.
bool wholeTextureSquare(const Vertex (&c)[4]) {
    auto edge = [](float t) { return same(t, 0) || same(t, 1); };
    for (const Vertex& v : c)
        if (v.rgba != c[0].rgba || !edge(v.u) || !edge(v.v)) return false;
    const auto q = axisQuad(c);
    // axisQuad accepts mirrored coordinates, so the 0 to 1 test here is what rules out a flipped
    // sprite.
    return q && same(q->x1 - q->x0, q->y1 - q->y0) && same(q->u0, 0) && same(q->v0, 0) && same(q->u1, 1) &&
           same(q->v1, 1);
}

}  // namespace

std::optional<AxisQuad> axisQuad(std::span<const Vertex, 4> c) {
    AxisQuad q{};
    q.x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    q.x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    q.y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    q.y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (same(q.x0, q.x1) || same(q.y0, q.y1)) return std::nullopt;
    // Every corner on a corner of the rectangle, each once: 0 and 2 across it, 1 beside 0, 3 across from 1.
    for (const Vertex& v : c)
        if ((!same(v.x, q.x0) && !same(v.x, q.x1)) || (!same(v.y, q.y0) && !same(v.y, q.y1))) return std::nullopt;
    auto across = [](const Vertex& a, const Vertex& b) { return !same(a.x, b.x) && !same(a.y, b.y); };
    auto beside = [](const Vertex& a, const Vertex& b) { return same(a.x, b.x) != same(a.y, b.y); };
    if (!across(c[0], c[2]) || !beside(c[0], c[1]) || !across(c[1], c[3])) return std::nullopt;
    // u the same down each side, v the same along the top and the bottom.
    const Vertex* topLeft = nullptr;
    const Vertex* bottomRight = nullptr;
    for (const Vertex& v : c) {
        if (same(v.x, q.x0) && same(v.y, q.y0)) topLeft = &v;
        if (same(v.x, q.x1) && same(v.y, q.y1)) bottomRight = &v;
    }
    // The corner checks leave one vertex on each corner, so both pointers are set. u0 may exceed
    // u1, as in a mirrored quad.
    q.u0 = topLeft->u;
    q.v0 = topLeft->v;
    q.u1 = bottomRight->u;
    q.v1 = bottomRight->v;
    for (const Vertex& v : c)
        if (!same(v.u, same(v.x, q.x0) ? q.u0 : q.u1) || !same(v.v, same(v.y, q.y0) ? q.v0 : q.v1)) return std::nullopt;
    return q;
}

void DrawList::add(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                   const std::uint32_t* indices, std::size_t indexCount, bool exact) {
    append(state, vertices, vertexCount, indices, indexCount, exact, false, false);
}

void DrawList::append(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                      const std::uint32_t* indices, std::size_t indexCount, bool exact, bool quad, bool square) {
    if (vertexCount == 0 || indexCount == 0) return;
    // Only the last batch is compared: states A, B, A give three batches, since merging the two A
    // runs would change the drawing order.
    if (batches_.empty() || !(batches_.back().state == state)) {
        batches_.push_back({state, static_cast<std::uint32_t>(indices_.size()), 0});
        batches_.back().colour = vertices[0].rgba;
    }
    Batch& batch = batches_.back();
    for (std::size_t i = 0; i < vertexCount && batch.oneColour; ++i)
        batch.oneColour = vertices[i].rgba == batch.colour;
    // Taken before the vertices go in: with 8 stored, a quad's 0, 1, 2, 0, 2, 3 becomes 8, 9, 10,
    // 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
    // The flags start true and can only be lost, so one add of free triangles turns quads and
    // squares off for the whole batch.
    batch.texelExact = batch.texelExact && exact;
    batch.quads = batch.quads && quad;
    batch.squares = batch.squares && square;
}

void DrawList::addQuad(const DrawState& state, const Vertex (&corners)[4]) {
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    // What the batch this quad joins has lost already need not be asked of the quad.
    const Batch* joins = !batches_.empty() && batches_.back().state == state ? &batches_.back() : nullptr;
    const bool exact = (joins == nullptr || joins->texelExact) && state.texture != nullptr &&
                       texelExact(corners, *state.texture);
    const bool square = (joins == nullptr || joins->squares) && wholeTextureSquare(corners);
    append(state, corners, 4, kQuad, 6, exact, true, square);
}

// Comparing with the last entry catches runs of the same texture; a repeat further back merely
// holds one more reference.
void DrawList::keep(std::shared_ptr<const Texture> texture) {
    if (texture && (kept_.empty() || kept_.back() != texture)) kept_.push_back(std::move(texture));
}

void DrawList::keep(std::shared_ptr<const ShaderProgram> program) {
    if (program && (keptPrograms_.empty() || keptPrograms_.back() != program)) keptPrograms_.push_back(std::move(program));
}

}  // namespace engine
