#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class Texture;
class ShaderProgram;
class Mesh;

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

// What a command's pixels are made of: who shades them (a caller's program or the renderer's own
// shading), how they meet what is drawn, what they sample and where they are clipped.
struct Material {
    const Texture* texture = nullptr;  // never null once added: untextured geometry uses the white texel
    BlendMode blend = BlendMode::Normal;
    Shader shader = Shader::Textured;
    std::optional<ScissorBox> scissor;
    // A program of the caller's in place of the renderer's own shading; it outlives the frame.
    const ShaderProgram* program = nullptr;
    bool operator==(const Material&) const = default;
};

// Light that adds up whatever its order: commands of it in a row may be drawn in any order.
bool addsLight(const Material& m);

enum class Primitive {
    Quads,      // four corners each, drawn as the triangles (0, 1, 2) and (0, 2, 3)
    Triangles,  // indexed triangles
    Mesh,       // a retained mesh's triangles, tinted by a colour: the renderer keeps them
};

// One thing to draw: its vertices in its own units, the transform that takes them to window
// pixels, its material and where it sorts. The list's vertices are in window pixels once batched.
struct DrawCommand {
    std::uint64_t sortKey = 0;
    Material material;
    Primitive primitive = Primitive::Triangles;
    Affine transform;
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool texelExact = false;  // for triangles whose caller knows
    const Mesh* mesh = nullptr;
    std::uint32_t tint = 0xFFFFFFFFu;  // a mesh's, premultiplied
};

// A retained mesh in a batch of its own: which one and in which state, where and how tinted.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    std::uint64_t serial = 0, revision = 0;
    Affine transform;
    std::uint32_t tint = 0xFFFFFFFFu;
    bool operator==(const MeshDraw&) const = default;
};

struct Batch {
    Material state;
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
    std::optional<MeshDraw> mesh;
    bool operator==(const Batch&) const = default;
};

// One frame as a list of commands. Commands draw in the order they were added, except that a
// run of commands adding light sorts by material, so that equal materials batch. Batching turns
// them, in sort order, into window-pixel vertices and batches of indexed triangles: a batch ends
// only where the material changes, and the renderer issues one draw call per batch.
class DrawList {
public:
    void clear();
    // Triangles (indices relative to the given vertices) under a material.
    void add(const Material& material, const Affine& transform, const Vertex* vertices, std::size_t vertexCount,
             const std::uint32_t* indices, std::size_t indexCount, bool texelExact = false);
    // A quad; whether it is texel exact is found out when batched.
    void addQuad(const Material& material, const Affine& transform, const Vertex (&corners)[4]);
    // A retained mesh, kept alive until the list is cleared; it batches with nothing.
    void addMesh(const Material& material, const Affine& transform, std::shared_ptr<const Mesh> mesh,
                 std::uint32_t premultipliedTint);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    // The batched frame; batched again only after a change.
    const std::vector<Vertex>& vertices() const { return batched().vertices; }
    const std::vector<std::uint32_t>& indices() const { return batched().indices; }
    const std::vector<Batch>& batches() const { return batched().batches; }
    // Keeps a texture alive until the list is cleared, so a release during the frame is safe.
    void keep(std::shared_ptr<const Texture> texture);
    void keep(std::shared_ptr<const ShaderProgram> program);

private:
    struct Batched {
        bool valid = false;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Batch> batches;
        std::vector<std::uint32_t> order;
    };
    DrawCommand& command(const Material& material, const Affine& transform, Primitive primitive);
    void push(const Material& material, const Affine& transform, Primitive primitive, const Vertex* vertices,
              std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount, bool texelExact);
    const Batched& batched() const;
    void append(const DrawCommand& c) const;

    std::vector<DrawCommand> commands_;
    std::vector<Vertex> localVertices_;
    std::vector<std::uint32_t> localIndices_;
    // Sorting: commands of one slot draw in any order; a run adding light shares a slot, and its
    // commands take the index of their material among the run's.
    std::uint64_t slot_ = 0;
    std::vector<Material> runMaterials_;
    bool sorted_ = true;
    mutable Batched batched_;
    std::vector<std::shared_ptr<const Texture>> kept_;
    std::vector<std::shared_ptr<const ShaderProgram>> keptPrograms_;
    std::vector<std::shared_ptr<const Mesh>> keptMeshes_;
};

}  // namespace engine
