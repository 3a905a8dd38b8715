#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {

class ShaderProgram;

// Coloured vertices drawn as a triangle fan (every triangle shares the first vertex) or a
// triangle list (three vertices a triangle), with a shader program or, without one, the
// renderer's own vertex-colour shading. Positions are in the drawer's local units. The renderer
// keeps a mesh uploaded and uploads it again only when its serial or revision changes.
class Mesh {
public:
    Mesh();
    virtual ~Mesh() = default;

    enum class Primitive { TriangleFan, Triangles };
    struct Vertex {
        Vec2 position;
        Color color;
    };

    void setVertices(std::vector<Vertex> vertices);
    const std::vector<Vertex>& vertices() const { return vertices_; }
    void setPrimitive(Primitive p);
    Primitive primitive() const { return primitive_; }
    void setShader(std::shared_ptr<const ShaderProgram> shader) { shader_ = std::move(shader); }
    const std::shared_ptr<const ShaderProgram>& shader() const { return shader_; }

    // The triangles' vertex indices; a list's incomplete last triangle is left out.
    std::vector<std::uint32_t> triangleIndices() const;
    // Unique for the program's run, and changed with every change of the vertices or primitive.
    std::uint64_t serial() const { return serial_; }
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<Vertex> vertices_;
    Primitive primitive_ = Primitive::TriangleFan;
    std::shared_ptr<const ShaderProgram> shader_;
    std::uint64_t serial_;
    std::uint64_t revision_ = 1;
};

}  // namespace engine
