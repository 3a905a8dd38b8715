#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/graphics/DrawList.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {

class ShaderProgram;
class Mesh;

// What a prop draws into: its full transform to window pixels, its colour and draw state. Decks
// and text boxes add textured triangles; script-drawn decks use the pen operations, which make
// the same triangles on the white texel, so shapes batch with text and with each other.
class Canvas {
public:
    Canvas(DrawList& list, const Affine& toWindow, const Color& color, const Color& inheritedColor,
           const Material& state);

    const Affine& toWindow() const { return toWindow_; }
    const Color& color() const { return color_; }
    // What the prop's parents pass on, without the prop's own colour.
    const Color& inheritedColor() const { return inherited_; }
    // The drawing prop's own scale, for decks whose parts keep their size while others stretch.
    void setOwnScale(Vec2 scale) { ownScale_ = scale; }
    Vec2 ownScale() const { return ownScale_; }
    // The window rectangle the prop is clipped to, when there is one: decks that draw many
    // pieces leave out those that fall wholly outside it.
    const std::optional<ScissorBox>& clip() const { return state_.scissor; }
    // The canvas of something drawn inside the prop: `local` applied first, coloured by `tint`.
    Canvas nested(const Affine& local, const Color& tint) const {
        return Canvas(list_, toWindow_ * local, color_ * tint, inherited_, state_);
    }

    // Four corners in local units with their texture corners, tinted by the prop's colour.
    void quad(const std::shared_ptr<const Texture>& texture, const Vec2 (&pos)[4], const Vec2 (&uv)[4],
              const Color& tint = {});
    void quad(const std::shared_ptr<const Texture>& texture, const Vec2 (&pos)[4], const Vec2 (&uv)[4],
              std::uint32_t premultipliedRgba);

    // Pen drawing in local units. The pen colour starts as the prop's colour; setPenColor sets
    // it absolutely, times only what the prop's parents pass on (the caller reads its own colour).
    void setPenColor(const Color& c);
    void setPenWidth(float pixels) { penWidth_ = pixels; }
    void setPointSize(float pixels) { pointSize_ = pixels; }
    void drawLines(std::span<const Vec2> points, bool closed = false);
    void drawPoints(std::span<const Vec2> points);
    void drawRect(const Rect& r);
    void fillRect(const Rect& r);
    void drawCircle(Vec2 centre, float radius, int steps);
    void fillCircle(Vec2 centre, float radius, int steps);
    void drawEllipse(Vec2 centre, float rx, float ry, int steps);
    void fillEllipse(Vec2 centre, float rx, float ry, int steps);
    void fillFan(std::span<const Vec2> points);
    // Triangles of vertices in local units, each of its own colour times the prop's, drawn with
    // a shader program when one is given.
    void coloredTriangles(std::span<const Vec2> positions, std::span<const Color> colors,
                          std::span<const std::uint32_t> indices,
                          const std::shared_ptr<const ShaderProgram>& program = nullptr);

    // A retained mesh with its own program, if any, moved and tinted as the prop is.
    void mesh(const std::shared_ptr<const Mesh>& mesh);

    std::uint32_t vertexColor(const Color& c) const;

private:
    // Vertices in the units `toWindow` takes to window pixels.
    void solidTriangles(const Affine& toWindow, const Vertex* v, std::size_t n, const std::uint32_t* idx, std::size_t ni);
    void segment(Vec2 a, Vec2 b);  // in window pixels

    DrawList& list_;
    Affine toWindow_;
    Color color_;
    Color inherited_;
    Material state_;
    Color pen_;
    float penWidth_ = 1;
    float pointSize_ = 1;
    Vec2 ownScale_{1, 1};
};

}  // namespace engine
