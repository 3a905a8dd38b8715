#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Texture;
class ShaderProgram;

// How a fragment meets what is already drawn. Every texture is premultiplied at load, and the
// vertex colour is premultiplied on the CPU for every mode but Premultiplied, whose colour the
// caller gives already premultiplied; so all modes fade with opacity.
enum class BlendMode {
    Normal,         // (one, one minus source alpha) over premultiplied colour
    Premultiplied,  // the same factors; the colour is taken as it stands
    Add,            // (one, one)
    AlphaAdd,       // (source alpha, one)
};

enum class Shader {
    Textured,     // texture times vertex colour
    // Opaque backgrounds: drawn without blending, the texture alone while the colour is white
    // (a dimmed background is the texture times its colour, still unblended).
    TextureOnly,
};

// A clip rectangle in window pixels, origin top left.
struct ScissorBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScissorBox&) const = default;
};

// Window pixels, texture coordinates, premultiplied colour bytes.
struct Vertex {
    float x, y, u, v;
    std::uint32_t rgba;
    bool operator==(const Vertex&) const = default;
};

// A quad along the axes whose texture coordinates run along the same axes: the window rectangle
// it covers and the coordinates at its top left and bottom right corners.
struct AxisQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};
// Of four corners; empty for a quad that is turned, sheared or has no area, or whose triangles
// (0, 1, 2) and (0, 2, 3) do not cover it.
std::optional<AxisQuad> axisQuad(std::span<const Vertex, 4> corners);

struct DrawState {
    const Texture* texture = nullptr;  // never null once added: untextured geometry uses the white texel
    BlendMode blend = BlendMode::Normal;
    Shader shader = Shader::Textured;
    std::optional<ScissorBox> scissor;
    // A program of the caller's in place of the renderer's own shading; it outlives the frame.
    const ShaderProgram* program = nullptr;
    bool operator==(const DrawState&) const = default;
};

struct Batch {
    DrawState state;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Every quad maps texels one to one onto whole window pixels, so nearest sampling gives
    // what linear filtering would, for less work.
    bool texelExact = true;
    // Every vertex carries the same colour, so the renderer can pass it once instead of
    // interpolating it across every pixel.
    bool oneColour = true;
    std::uint32_t colour = 0;
    // Made of quads alone, four vertices and six indices each.
    bool quads = true;
    // Made of quads alone, each an upright square of one colour showing its whole texture, so
    // the renderer may draw each as one point sprite instead of two triangles.
    bool squares = true;
    bool operator==(const Batch&) const = default;
};

// One frame's geometry as batches of indexed triangles: a batch ends only where the texture,
// blend, shader or scissor changes, so the renderer issues one draw call per batch.
class DrawList {
public:
    void clear();
    // Appends triangles (indices relative to the given vertices) under a state.
    void add(const DrawState& state, const Vertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
             std::size_t indexCount, bool texelExact = false);
    // Finds out itself whether the quad is texel exact.
    void addQuad(const DrawState& state, const Vertex (&corners)[4]);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    // Keeps a texture alive until the list is cleared, so a release during the frame is safe.
    void keep(std::shared_ptr<const Texture> texture);
    void keep(std::shared_ptr<const ShaderProgram> program);

private:
    void append(const DrawState& state, const Vertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                std::size_t indexCount, bool texelExact, bool quad, bool square);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<std::shared_ptr<const Texture>> kept_;
    std::vector<std::shared_ptr<const ShaderProgram>> keptPrograms_;
};

}  // namespace engine
