#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Loaded.h"

namespace engine {

// A shader program from vertex and fragment source texts (GLSL 100). Meshes drawn with one
// get the uniforms "transform" (the mesh's units to clip space: its prop's transform and the
// window's projection) and "ucolor" (the prop's colour, premultiplied) and the attributes
// "position" (vec2, the mesh's units) and "color" (vec4, premultiplied). The renderer compiles it in its own context when first
// drawn; a program that does not compile or link is told once, by name, and drawn with the
// renderer's own vertex-colour shading instead.
class ShaderProgram {
public:
    static constexpr std::size_t kMaxSourceBytes = 64 * 1024;

    // Refuses sources that are empty, too long, hold a zero byte, or do not declare the
    // uniforms and attributes above; the error names `name`.
    static Loaded<ShaderProgram> make(std::string name, std::string vertexSource, std::string fragmentSource);

    const std::string& name() const { return name_; }
    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }
    // Unique for the program's run.
    std::uint64_t serial() const { return serial_; }

private:
    ShaderProgram(std::string name, std::string vertexSource, std::string fragmentSource);
    std::string name_, vertex_, fragment_;
    std::uint64_t serial_;
};

}  // namespace engine
