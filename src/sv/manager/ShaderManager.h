#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sv/lang/Class.h"

namespace engine {
class ShaderProgram;
}

namespace sv {

// Builds shaders by name once and caches them. A builder that gives nothing leaves nothing in
// the cache, so the next request tries again. One cache serves the program: the operations are
// the class's, and an instance (what start-up binds) adds nothing.
class ShaderManager : public Object {
  public:
    static constexpr std::string_view BASIC_COLOR_SHADER = "simpleColor";
    static constexpr std::string_view VERTEX_SOURCE = "sv/shader/shader_simple.vsh";
    static constexpr std::string_view FRAGMENT_SOURCE = "sv/shader/shader_simple.fsh";

    // Null for a name without a builder or when the builder gives nothing.
    static std::shared_ptr<const engine::ShaderProgram> getShader(std::string_view name);
    // The builder of "simpleColor": nothing on a device without programmable graphics; a
    // missing source raises "File not found error!"; sources that do not make a program log
    // an error naming the file and give nothing.
    static std::shared_ptr<const engine::ShaderProgram> simpleColor();

    // Whether the graphics device is programmable; the renderer always is, tests say otherwise.
    static void setProgrammableTest(std::function<bool()> isProgrammable);
    static bool isProgrammable();
    // Forgets every cached shader.
    static void clear();
};

}  // namespace sv
