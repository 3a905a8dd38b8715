#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Color.h"

namespace engine {

class DrawList;

// Draws a DrawList with OpenGL ES 2.0 in the current context: one vertex buffer upload per
// frame and one draw call per batch; where the context offers ES 3, an opaque background over the
// whole window is a framebuffer copy instead. Nothing above it knows about GL.
class Renderer {
public:
    // Needs a current GLES2 context; check ok() and error().
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // windowW/H are the coordinates the draw list uses; drawableW/H the pixels (HiDPI aware).
    void beginFrame(int windowW, int windowH, int drawableW, int drawableH, const Color& clear);
    void draw(const DrawList& list);
    int drawCallsLastFrame() const { return drawCalls_; }

    // Reads the drawable back, rows top first, RGBA with opaque alpha.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;

private:
    struct Program {
        unsigned id = 0;
        int projection = -1;
        int sampler = -1;
        int colour = -1;           // uColor, for batches of one colour
        bool usesColour = false;   // reads the per-vertex colour
        int transform = -1;        // a caller's program: window pixels to clip space
        int ucolor = -1;
    };
    // How a program colours the texture.
    enum Colouring { VertexColour, BatchColour, TextureAlone, kColourings };
    // A square drawn as one point: its centre and side in pixels, and its colour.
    struct PointVertex {
        float x, y, size;
        std::uint32_t rgba;
    };
    bool buildProgram(Program& p, const std::string& defines);
    // The compiled copy of a caller's program; null when it does not compile or link.
    const Program* customProgram(const class ShaderProgram& program);
    const Program& programFor(const struct Batch& b, bool points) const;
    bool appendPoints(const DrawList& list, const struct Batch& b);
    bool copyOverDrawable(const DrawList& list, const struct Batch& b);
    bool clips(const struct Batch& b) const;
    unsigned bindTexture(const class Texture& t, bool texelExact);

    std::string error_;
    Program programs_[2][kColourings];  // [point sprites][colouring]
    std::map<std::uint64_t, Program> custom_;  // by the program's serial; id 0 when it failed
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned pointBuffer_ = 0;
    float maxPointSize_ = 1;
    bool bgra_ = false;             // textures are kept in the window's byte order
    unsigned readFramebuffer_ = 0;  // for copying a texture into the window; 0 where GL cannot
    Color clear_{0, 0, 0, 1};
    std::vector<PointVertex> points_;
    std::vector<std::uint32_t> firstPoint_;  // per batch; kNoPoints when drawn as triangles
    std::uint64_t context_;
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
