/*
 * Turns quads, outlines, fills and coloured triangles into commands on a shared DrawList.
 * Untextured shapes funnel into solidTriangles, which samples the white texel of the glyph atlas.
 * Fills keep local units and leave the transform to the list, while lines and points are taken to
 * window pixels first and widened there, so their thickness does not scale with the prop.
 * Materials hold raw pointers, so textures and programs are also handed to keep().
 */
#include "engine/graphics/Canvas.h"

#include <cmath>
#include <vector>

#include "engine/graphics/GlyphAtlas.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958f;

// At least three steps are used. The first point is not repeated at the end, so callers close the
// ring: 4 steps round (0, 0) with both radii 10 give about (10, 0), (0, 10), (-10, 0) and (0,
// -10).
std::vector<Vec2> ellipsePoints(Vec2 c, float rx, float ry, int steps) {
    if (steps < 3) steps = 3;
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const float t = kTwoPi * static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
    return pts;
}

}  // namespace

Canvas::Canvas(DrawList& list, const Affine& toWindow, const Color& color, const Color& inheritedColor,
               const Material& state)
    : list_(list), toWindow_(toWindow), color_(color), inherited_(inheritedColor), state_(state), pen_(color) {}

// Under Premultiplied the colour already carries its alpha; multiplying again would darken
// translucent colours twice.
std::uint32_t Canvas::vertexColor(const Color& c) const {
    if (state_.blend == BlendMode::Premultiplied) return packColor(c);
    return packColor(premultiplied(c));
}

void Canvas::quad(const std::shared_ptr<const Texture>& texture, const Vec2 (&pos)[4], const Vec2 (&uv)[4],
                  const Color& tint) {
    quad(texture, pos, uv, vertexColor(color_ * tint));
}

void Canvas::quad(const std::shared_ptr<const Texture>& texture, const Vec2 (&pos)[4], const Vec2 (&uv)[4],
                  std::uint32_t rgba) {
    if (!texture || texture->released()) return;
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {pos[i].x, pos[i].y, uv[i].x, uv[i].y, rgba};
    Material m = state_;
    m.texture = texture.get();
    list_.keep(texture);
    list_.addQuad(m, toWindow_, v);
}

void Canvas::setPenColor(const Color& c) { pen_ = c * inherited_; }

void Canvas::solidTriangles(const Affine& toWindow, const Vertex* v, std::size_t n, const std::uint32_t* idx,
                            std::size_t ni) {
    // The material is a copy of state_, so blend, scissor and program carry over and only the
    // texture changes. coloredTriangles relies on this to pass its program.
    const GlyphAtlas& atlas = glyphAtlas();
    Material m = state_;
    m.texture = atlas.texture().get();
    list_.keep(atlas.texture());
    list_.add(m, toWindow, v, n, idx, ni);
}

void Canvas::coloredTriangles(std::span<const Vec2> positions, std::span<const Color> colors,
                              std::span<const std::uint32_t> indices,
                              const std::shared_ptr<const ShaderProgram>& program) {
    // Extra colours are ignored, but too few, or a single index out of range, drops the whole call
    // before anything reaches the list.
    if (positions.empty() || colors.size() < positions.size()) return;
    for (const std::uint32_t i : indices)
        if (i >= positions.size()) return;
    const Vec2 uv = glyphAtlas().whiteUV();
    std::vector<Vertex> v;
    v.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        v.push_back({positions[i].x, positions[i].y, uv.x, uv.y, vertexColor(color_ * colors[i])});
    // solidTriangles reads the program from state_, so it is swapped in for one call and then put
    // back. A null program also replaces the one held.
    const Material saved = state_;
    state_.program = program.get();
    if (program) list_.keep(program);
    solidTriangles(toWindow_, v.data(), v.size(), indices.data(), indices.size());
    state_ = saved;
}

void Canvas::mesh(const std::shared_ptr<const Mesh>& mesh) {
    const GlyphAtlas& atlas = glyphAtlas();
    Material m = state_;
    m.texture = atlas.texture().get();
    m.program = mesh->shader().get();
    list_.keep(atlas.texture());
    if (mesh->shader()) list_.keep(mesh->shader());
    list_.addMesh(m, toWindow_, mesh, vertexColor(color_));
}

void Canvas::segment(Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Coincident ends have no direction and would divide by zero below, so they draw nothing.
    if (len <= 0) return;
    // With a = (0, 0), b = (10, 0) and width 4, h is 2, the normal is (0, 2) and each cap adds 2,
    // giving a rectangle from (-2, -2) to (12, 2).
    const float h = penWidth_ * 0.5f;
    const float nx = -dy / len * h, ny = dx / len * h;
    // Square caps, so the corners of outlines close.
    const float ex = dx / len * h, ey = dy / len * h;
    a = {a.x - ex, a.y - ey};
    b = {b.x + ex, b.y + ey};
    const Vec2 uv = glyphAtlas().whiteUV();
    const std::uint32_t col = vertexColor(pen_);
    const Vertex v[4] = {{a.x + nx, a.y + ny, uv.x, uv.y, col},
                         {b.x + nx, b.y + ny, uv.x, uv.y, col},
                         {b.x - nx, b.y - ny, uv.x, uv.y, col},
                         {a.x - nx, a.y - ny, uv.x, uv.y, col}};
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    solidTriangles({}, v, 4, kQuad, 6);
}

void Canvas::drawLines(std::span<const Vec2> points, bool closed) {
    for (std::size_t i = 1; i < points.size(); ++i)
        segment(toWindow_.apply(points[i - 1]), toWindow_.apply(points[i]));
    // Closing two points would lay a second segment over the first, which shows when the pen is
    // translucent.
    if (closed && points.size() > 2) segment(toWindow_.apply(points.back()), toWindow_.apply(points.front()));
}

void Canvas::drawPoints(std::span<const Vec2> points) {
    const float h = pointSize_ * 0.5f;
    const Vec2 uv = glyphAtlas().whiteUV();
    const std::uint32_t col = vertexColor(pen_);
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (const Vec2& p : points) {
        const Vec2 w = toWindow_.apply(p);
        const Vertex v[4] = {{w.x - h, w.y - h, uv.x, uv.y, col},
                             {w.x + h, w.y - h, uv.x, uv.y, col},
                             {w.x + h, w.y + h, uv.x, uv.y, col},
                             {w.x - h, w.y + h, uv.x, uv.y, col}};
        solidTriangles({}, v, 4, kQuad, 6);
    }
}

void Canvas::drawRect(const Rect& r) {
    const Vec2 pts[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    drawLines(pts, true);
}

void Canvas::fillRect(const Rect& r) {
    const Vec2 pts[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    fillFan(pts);
}

void Canvas::drawCircle(Vec2 centre, float radius, int steps) { drawEllipse(centre, radius, radius, steps); }
void Canvas::fillCircle(Vec2 centre, float radius, int steps) { fillEllipse(centre, radius, radius, steps); }

void Canvas::drawEllipse(Vec2 centre, float rx, float ry, int steps) {
    drawLines(ellipsePoints(centre, rx, ry, steps), true);
}

void Canvas::fillEllipse(Vec2 centre, float rx, float ry, int steps) {
    std::vector<Vec2> fan{centre};
    const auto rim = ellipsePoints(centre, rx, ry, steps);
    fan.insert(fan.end(), rim.begin(), rim.end());
    // The first rim point is repeated to close the last gap: 8 steps make 10 points and so 8
    // triangles.
    fan.push_back(rim.front());
    fillFan(fan);
}

void Canvas::fillFan(std::span<const Vec2> points) {
    // For 0 or 1 points the unsigned size() - 2 below would wrap round.
    if (points.size() < 3) return;
    const Vec2 uv = glyphAtlas().whiteUV();
    const std::uint32_t col = vertexColor(pen_);
    std::vector<Vertex> v;
    v.reserve(points.size());
    for (const Vec2& p : points) v.push_back({p.x, p.y, uv.x, uv.y, col});
    std::vector<std::uint32_t> idx;
    idx.reserve((points.size() - 2) * 3);
    // The triangles share point 0: 5 points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). The outline
    // is filled correctly when all of it is in straight view of point 0, as in a convex shape.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    solidTriangles(toWindow_, v.data(), v.size(), idx.data(), idx.size());
}

}  // namespace engine
