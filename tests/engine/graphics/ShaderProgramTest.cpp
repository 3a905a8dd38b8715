/*
 * Checks the limits that ShaderProgram puts on the macros of a shader text. sourceFault() answers
 * with an empty string for an accepted text and with the reason otherwise; one test collects
 * refused texts, the next accepted ones close to the limits, using helpers that write sources of a
 * chosen size. The last goes through make() to see the same reason come back with the names of the
 * program and the stage.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/ShaderProgram.h"

namespace engine {
namespace {

// Each level doubles the one below: a short text that a driver would expand to 2^depth copies.
std::string nestedDoublers(int depth) {
    // A0 already makes two copies, so level n gives 2^(n+1): depth 18 makes 524288, within the
    // limit of 1048576, and depth 20 makes 2097152, beyond it.
    std::string s = "#define A0(x) x x\n";
    for (int i = 1; i <= depth; ++i)
        s += "#define A" + std::to_string(i) + "(x) A" + std::to_string(i - 1) + "(x) A" + std::to_string(i - 1) +
             "(x)\n";
    return s + "void main() { gl_FragColor = vec4(A" + std::to_string(depth) + "(1.0)); }\n";
}

// None of these macros is used, so the limit of 64 is on definitions and not on expansions.
std::string definitions(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "#define D" + std::to_string(i) + " 1.0\n";
    return s + "void main() {}\n";
}

TEST(ShaderSource, MacrosThatCouldSwampTheDriverAreRefusedBeforeIt) {
    const struct {
        const char* what;
        std::string source;
        const char* fault;
    } cases[] = {
        {"forty nested doublers", nestedDoublers(40), "may expand to more than 1048576 tokens"},
        {"twenty nested doublers", nestedDoublers(20), "may expand to more than"},
        {"one definition too many", definitions(65), "more than 64 macro definitions"},
        {"macros that reach each other", "#define A B\n#define B (A + 1)\nvoid main() { float f = A; }\n",
         "macro \"A\" reaches itself"},
        {"a parameter called", "#define F(g) g(1.0)\nvoid main() { float f = F(sin); }\n", "calls its parameter \"g\""},
        {"a function-like name passed on", "#define G(x) x\n#define H G\nvoid main() { float f = H(1.0); }\n",
         "macro \"G\" is named without its arguments"},
        {"a call left open", "#define G(x) x\n#define OPEN G(\nvoid main() { float f = OPEN 1.0); }\n",
         "a call of macro \"G\" is not closed"},
        {"calls nested beyond any shader's need", [] {
             std::string calls = "1.0";
             // F hands its argument on unchanged, so the expansion stays tiny and only the depth
             // of 300 calls can be the reason for refusal.
             for (int i = 0; i < 300; ++i) calls = "F(" + calls + ")";
             return "#define F(x) x\nfloat f = " + calls + ";\n";
         }(),
         "nested more than 256 deep"},
        {"token pasting", "#define CAT(a, b) a ## b\nvoid main() {}\n", "uses # or ##"},
        {"continued lines join", "#define A0(x) x x\n" + [] {
             std::string s;
             // The backslash puts each body on the line after its name, so reading line by line
             // would find empty macros. Each level applies the one below to its own result, which
             // squares the number of copies: 2, 4, 16, 256, 65536, and 2^32 at level 5.
             for (int i = 1; i <= 30; ++i)
                 s += "#define A" + std::to_string(i) + "(x) \\\n  A" + std::to_string(i - 1) + "(A" +
                      std::to_string(i - 1) + "(x))\n";
             return s;
         }() + "float f = A30(1.0);\n",
         "may expand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(ShaderProgram::sourceFault(c.source).find(c.fault), std::string::npos)
            << ShaderProgram::sourceFault(c.source);
    }
}

TEST(ShaderSource, OrdinaryMacrosPass) {
    const std::string sources[] = {
        nestedDoublers(18),
        definitions(64),
        "#ifdef GL_ES\nprecision mediump float;\n#endif\n#define PI 3.14159\n#define SQ(x) ((x) * (x))\n"
        "#define AREA(r) (PI * SQ(r))\nvoid main() { gl_FragColor = vec4(AREA(0.5), SQ(SQ(0.2)), PI, 1.0); }\n",
        // Each level adds to the one below rather than copying it: twenty levels stay small.
        "#define L0(x) (x)\n" + [] {
            std::string s;
            for (int i = 1; i <= 20; ++i)
                s += "#define L" + std::to_string(i) + "(x) (L" + std::to_string(i - 1) + "(x) + 1.0)\n";
            return s;
        }() + "void main() { gl_FragColor = vec4(L20(0.0)); }\n",
        // Comments are no code: a macro named in one expands nothing.
        "#define G(x) x\n// G\n/* #define H G */\nvoid main() {}\n",
    };
    for (const auto& source : sources) EXPECT_EQ(ShaderProgram::sourceFault(source), "") << source;
}

TEST(ShaderSource, AProgramNamesTheShaderItRefuses) {
    const std::string vertex =
        "uniform mat4 transform; uniform vec4 ucolor; attribute vec4 position; attribute vec4 color;\n"
        "void main() { gl_Position = transform * position; }\n";
    // The vertex shader defines no macros, so the fault can come only from the fragment shader.
    const auto made = ShaderProgram::make("shaders/x.vsh, shaders/x.fsh", vertex, nestedDoublers(40));
    EXPECT_FALSE(made);
    // rfind from position 0 can match only at the start, so the message must begin with these
    // names.
    EXPECT_EQ(made.error.rfind("shaders/x.vsh, shaders/x.fsh: the fragment shader: its macros may expand", 0), 0u)
        << made.error;
}

}  // namespace
}  // namespace engine
