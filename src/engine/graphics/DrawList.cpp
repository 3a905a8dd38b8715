/*
 * Records drawing commands and, when the result is first read after a change, turns them into
 * window-pixel vertices, indices and batches. push() copies geometry in local units and command()
 * gives it a sort key; batched() then orders the commands and append() transforms each and merges
 * it into the last batch where the material allows. The result is a cache refilled in place, so
 * references from vertices(), indices() or batches() show new contents once the list has changed
 * and been read again. Commands hold raw pointers, which the kept lists keep valid until clear().
 */
#include "engine/graphics/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"

namespace engine {

void DrawList::clear() {
    commands_.clear();
    localVertices_.clear();
    localIndices_.clear();
    slot_ = 0;
    runMaterials_.clear();
    sorted_ = true;
    batched_.valid = false;
    kept_.clear();
    keptPrograms_.clear();
    keptMeshes_.clear();
}

bool addsLight(const Material& m) {
    // A caller's program may compute anything and TextureOnly draws without blending, so neither
    // can count as light that is free to be reordered.
    return (m.blend == BlendMode::Add || m.blend == BlendMode::AlphaAdd) && m.shader == Shader::Textured &&
           m.program == nullptr;
}

namespace {

// The slack absorbs rounding from transforms: 12.0004 counts as whole, 12.01 does not.
bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }
bool same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// An axis-aligned rectangle on whole pixels whose texture runs along the same axes at one
// texel a pixel.
bool texelExact(std::span<const Vertex, 4> c, const Texture& t) {
    for (const Vertex& v : c)
        if (!whole(v.x) || !whole(v.y)) return false;
    const bool sidesAlongX = same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[1].x, c[2].x) && same(c[3].x, c[0].x);
    if (!sidesAlongX) return false;
    if (!same(c[0].v, c[1].v) || !same(c[2].v, c[3].v) || !same(c[1].u, c[2].u) || !same(c[3].u, c[0].u)) return false;
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    // On a texture 64 wide, u from 0 to 0.5 covers 32 texels, so the quad must be 32 pixels wide.
    // The absolute values let mirrored quads pass.
    return same(std::fabs(c[1].u - c[0].u) * w, std::fabs(c[1].x - c[0].x)) &&
           same(std::fabs(c[2].v - c[1].v) * h, std::fabs(c[2].y - c[1].y));
}

// A square of one colour showing its whole texture upright, as a point sprite does.
bool wholeTextureSquare(std::span<const Vertex, 4> c) {
    auto edge = [](float t) { return same(t, 0) || same(t, 1); };
    for (const Vertex& v : c)
        if (v.rgba != c[0].rgba || !edge(v.u) || !edge(v.v)) return false;
    const auto q = axisQuad(c);
    // u0 and v0 belong to the top left corner, so a mirrored or turned texture fails here.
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
    // Corners in the order (0, 0), (10, 0), (0, 10), (10, 10) are refused: 0 and 2 share x, and
    // the two triangles would overlap on the left and leave a gap on the right.
    if (!across(c[0], c[2]) || !beside(c[0], c[1]) || !across(c[1], c[3])) return std::nullopt;
    // u the same down each side, v the same along the top and the bottom.
    const Vertex* topLeft = nullptr;
    const Vertex* bottomRight = nullptr;
    for (const Vertex& v : c) {
        if (same(v.x, q.x0) && same(v.y, q.y0)) topLeft = &v;
        if (same(v.x, q.x1) && same(v.y, q.y1)) bottomRight = &v;
    }
    q.u0 = topLeft->u;
    q.v0 = topLeft->v;
    q.u1 = bottomRight->u;
    q.v1 = bottomRight->v;
    for (const Vertex& v : c)
        if (!same(v.u, same(v.x, q.x0) ? q.u0 : q.u1) || !same(v.v, same(v.y, q.y0) ? q.v0 : q.v1)) return std::nullopt;
    return q;
}

void DrawList::add(const Material& material, const Affine& transform, const Vertex* vertices, std::size_t vertexCount,
                   const std::uint32_t* indices, std::size_t indexCount, bool exact) {
    push(material, transform, Primitive::Triangles, vertices, vertexCount, indices, indexCount, exact);
}

void DrawList::addQuad(const Material& material, const Affine& transform, const Vertex (&corners)[4]) {
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    push(material, transform, Primitive::Quads, corners, 4, kQuad, 6, false);
}

void DrawList::addMesh(const Material& material, const Affine& transform, std::shared_ptr<const Mesh> mesh,
                       std::uint32_t premultipliedTint) {
    if (!mesh || mesh->vertices().size() < 3) return;
    DrawCommand& c = command(material, transform, Primitive::Mesh);
    c.mesh = mesh.get();
    c.tint = premultipliedTint;
    keptMeshes_.push_back(std::move(mesh));
}

// A new command at the end, with the sort key of its place.
DrawCommand& DrawList::command(const Material& material, const Affine& transform, Primitive primitive) {
    const bool light = addsLight(material) && primitive != Primitive::Mesh;
    const bool continuesRun = light && !commands_.empty() && commands_.back().primitive != Primitive::Mesh &&
                              addsLight(commands_.back().material);
    // Anything but a light command right after another opens a new slot, which fixes its place
    // after everything added before.
    if (!continuesRun) {
        ++slot_;
        runMaterials_.clear();
    }
    std::uint64_t group = 0;
    if (light) {
        const auto found = std::find(runMaterials_.begin(), runMaterials_.end(), material);
        // For materials A, B, A in one run the groups are 0, 1, 0. The third command belongs
        // before the second, so the list needs sorting and both A commands can share a batch.
        group = static_cast<std::uint64_t>(found - runMaterials_.begin());
        if (found == runMaterials_.end()) runMaterials_.push_back(material);
        // A command joining an earlier material of its run draws before the ones after that.
        if (group + 1 < runMaterials_.size()) sorted_ = false;
    }
    DrawCommand& c = commands_.emplace_back();
    // The slot fills the bits above the low 24 and the group those below, so sorting moves
    // commands within their run but never past another slot.
    c.sortKey = slot_ << 24 | group;
    c.material = material;
    c.primitive = primitive;
    c.transform = transform;
    batched_.valid = false;
    return c;
}

void DrawList::push(const Material& material, const Affine& transform, Primitive primitive, const Vertex* vertices,
                    std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount, bool exact) {
    // Returning before command() means an empty call neither breaks a run of light nor makes the
    // batched frame stale.
    if (vertexCount == 0 || indexCount == 0) return;
    DrawCommand& c = command(material, transform, primitive);
    // Offsets are taken before the arrays grow. The indices stay relative to the command's own
    // first vertex until append() rebases them.
    c.firstVertex = static_cast<std::uint32_t>(localVertices_.size());
    c.vertexCount = static_cast<std::uint32_t>(vertexCount);
    c.firstIndex = static_cast<std::uint32_t>(localIndices_.size());
    c.indexCount = static_cast<std::uint32_t>(indexCount);
    c.texelExact = exact;
    localVertices_.insert(localVertices_.end(), vertices, vertices + vertexCount);
    localIndices_.insert(localIndices_.end(), indices, indices + indexCount);
}

const DrawList::Batched& DrawList::batched() const {
    Batched& b = batched_;
    if (b.valid) return b;
    b.vertices.clear();
    b.indices.clear();
    b.batches.clear();
    b.order.resize(commands_.size());
    for (std::uint32_t i = 0; i < b.order.size(); ++i) b.order[i] = i;
    // While sorted_ holds, the keys already rise in the order of adding. The sort is stable, so
    // commands with equal keys keep that order.
    if (!sorted_)
        std::stable_sort(b.order.begin(), b.order.end(),
                         [this](std::uint32_t x, std::uint32_t y) { return commands_[x].sortKey < commands_[y].sortKey; });
    for (const std::uint32_t i : b.order) append(commands_[i]);
    b.valid = true;
    return b;
}

// The command's vertices in window pixels, into the batch of its material.
void DrawList::append(const DrawCommand& c) const {
    Batched& out = batched_;
    if (c.primitive == Primitive::Mesh) {
        // A mesh adds no vertices or indices here, so its index count is 0 and the flags about
        // quads and colour are off. Serial and revision are read now, at batching, not when the
        // mesh was added.
        Batch b{c.material, static_cast<std::uint32_t>(out.indices.size()), 0, false, false, 0, false, false};
        b.mesh = MeshDraw{c.mesh, c.mesh->serial(), c.mesh->revision(), c.transform, c.tint};
        out.batches.push_back(b);
        return;
    }
    const Vertex* local = &localVertices_[c.firstVertex];
    const std::uint32_t* indices = &localIndices_[c.firstIndex];
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
        const Vec2 p = c.transform.apply({local[i].x, local[i].y});
        out.vertices.push_back({p.x, p.y, local[i].u, local[i].v, local[i].rgba});
    }
    // A mesh batch is never extended, even under an equal material. A new batch starts with its
    // flags true, and each command merged into it can only clear them.
    if (out.batches.empty() || out.batches.back().mesh || !(out.batches.back().state == c.material)) {
        out.batches.push_back({c.material, static_cast<std::uint32_t>(out.indices.size()), 0});
        out.batches.back().colour = out.vertices[base].rgba;
    }
    Batch& batch = out.batches.back();
    const Vertex* placed = &out.vertices[base];
    // The batch's colour is that of its first vertex; the loop stops at the first mismatch, and
    // later commands then skip it.
    for (std::uint32_t i = 0; i < c.vertexCount && batch.oneColour; ++i) batch.oneColour = placed[i].rgba == batch.colour;
    // With 8 vertices placed before this command, base is 8 and its index 2 becomes 10.
    for (std::uint32_t i = 0; i < c.indexCount; ++i) out.indices.push_back(base + indices[i]);
    batch.indexCount += c.indexCount;
    if (c.primitive == Primitive::Quads) {
        // What the batch has lost already need not be asked of the quad.
        const std::span<const Vertex, 4> corners(placed, 4);
        batch.texelExact = batch.texelExact && c.material.texture != nullptr && texelExact(corners, *c.material.texture);
        batch.squares = batch.squares && wholeTextureSquare(corners);
    } else {
        batch.texelExact = batch.texelExact && c.texelExact;
        // One triangle command rules out quads and squares for the whole batch, whatever else
        // joins it.
        batch.quads = false;
        batch.squares = false;
    }
}

void DrawList::keep(std::shared_ptr<const Texture> texture) {
    // Only the last entry is compared, which is cheap and catches runs of one texture. A, A, B, A
    // is held as A, B, A; the repeat costs just an entry.
    if (texture && (kept_.empty() || kept_.back() != texture)) kept_.push_back(std::move(texture));
}

void DrawList::keep(std::shared_ptr<const ShaderProgram> program) {
    if (program && (keptPrograms_.empty() || keptPrograms_.back() != program)) keptPrograms_.push_back(std::move(program));
}

}  // namespace engine
