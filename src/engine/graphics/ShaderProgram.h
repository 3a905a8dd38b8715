#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    // A driver's preprocessor expands macros before anything else looks at the source, and a
    // few nested ones in a short text can take it gigabytes: their number and the most tokens
    // their uses can make are bounded first.
    static constexpr std::size_t kMaxMacroDefinitions = 64;
    static constexpr std::size_t kMaxExpandedTokens = 1u << 20;

    // Refuses sources that sourceFault() refuses or that do not declare the uniforms and
    // attributes above; the error names `name`.
    static Loaded<ShaderProgram> make(std::string name, std::string vertexSource, std::string fragmentSource);
    // Why one source text is refused before it reaches a driver: empty, longer than
    // kMaxSourceBytes, a zero byte, more than kMaxMacroDefinitions macro definitions, macros
    // whose uses may expand beyond kMaxExpandedTokens tokens or that the bound cannot follow, or
    // the # and ## operators (not part of GLSL ES 1.00). Empty when it may go.
    static std::string sourceFault(std::string_view source);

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
