#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/DrawList.h"
#include "engine/math/Color.h"
#include "engine/render/FrameChange.h"
#include "engine/render/StillPrefix.h"

namespace engine {

class DrawList;

// The renderer's optional passes: each draws some batches a faster way than the plain one, to
// the same pixels (the light target to within its filtering), and any of them can be left out.
enum RenderPass : unsigned {
    // An opaque background over the whole window, texel for texel, is a framebuffer copy (ES 3).
    kBackgroundCopy = 1,
    // A batch of upright squares each showing its whole texture draws one point sprite a square.
    kPointSprites = 2,
    // A run of light covering the window many times over is summed at a lower resolution.
    kLightTarget = 4,
    // A frame that changed only in part is drawn only there, over the frame kept from before.
    kPartialRedraw = 8,
    // The first batches of a frame that drew the same in the frame before (the still board
    // under what moves) come from a copy made of them once (ES 3).
    kStillCopy = 16,
    // Light summed in a target of few tiles is split between side-by-side targets, which a
    // software rasteriser fills on more threads at once. Not among kAllPasses: on llvmpipe the
    // quads set up once a target cost more than the threads gain.
    kLightStrips = 32,
    // Light summed in a target samples its textures nearest. Not among kAllPasses: at a sixth of
    // the side the edges of a large glow show the target's texels as steps.
    kLightNearest = 64,
    // Light summed in a target draws each quad cut to the rectangle of its texture that is not
    // fully transparent.
    kLightTrim = 128,
    kAllPasses = kBackgroundCopy | kPointSprites | kLightTarget | kPartialRedraw | kStillCopy | kLightTrim,
};

// Draws a DrawList with OpenGL ES 2.0 in the current context: one vertex buffer upload per
// frame and one draw call per batch, but for what the optional passes take. Nothing above it
// knows about GL.
class Renderer {
public:
    // Needs a current GLES2 context; check ok() and error().
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The target's windowW/H are the coordinates the draw list uses; drawableW/H the pixels
    // (HiDPI aware), placed in the framebuffer at pictureX/Y.
    void beginFrame(const FrameTarget& target);
    // With `areas` (window pixels), the frame is drawn only there, over the frame last drawn,
    // which the drawable still holds; unless light was summed in a target, whose filtering
    // spreads a change, in this frame or the last.
    void draw(const DrawList& list, std::span<const ScissorBox> areas = {});
    int drawCallsLastFrame() const { return drawCalls_; }
    // The areas the last frame was drawn in (window pixels); none when it was drawn whole.
    const std::vector<ScissorBox>& areasLastFrame() const { return areasLastFrame_; }
    // How many first batches the last frame took from its copy of the still ones.
    std::size_t stillBatchesLastFrame() const { return stillLastFrame_; }
    void setPasses(unsigned passes) { passes_ = passes; }

    // Reads the whole framebuffer back (bars included), rows top first, RGBA with opaque alpha.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;

private:
    struct Program {
        unsigned id = 0;
        int projection = -1;
        int sampler = -1;
        int colour = -1;           // uColor, for batches of one colour
        bool usesColour = false;   // reads the per-vertex colour
        int transform = -1;        // a caller's program: its units to clip space (uTransform in ours)
        int ucolor = -1;           // a caller's program's tint (uTint in ours)
    };
    // How a program colours the texture.
    enum Colouring { VertexColour, BatchColour, TextureAlone, kColourings };
    // A square drawn as one point: its centre and side in pixels, and its colour.
    struct PointVertex {
        float x, y, size;
        std::uint32_t rgba;
    };
    // Light that covers the window more than this many times over is summed at a lower resolution,
    // chosen so that it covers the smaller target about kLightFillBudget times.
    static constexpr double kLightDirectFill = 2.0;
    static constexpr double kLightFillBudget = 1.25;
    // A run of batches that add light, from the one it starts at to `end`: the window rectangle it
    // covers and the scale it is summed at (1 where it is drawn straight into the window).
    // A target holds texel columns [stripBegin, stripEnd) of the window scaled (both 0: all).
    struct LightRun {
        std::size_t begin = 0, end = 0;
        float scale = 1;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int stripBegin = 0, stripEnd = 0;
    };
    // A target of fewer 64x64 tiles than this (llvmpipe's) is split in kLightStripCount.
    static constexpr int kLightFewTiles = 8;
    static constexpr int kLightStripCount = 2;
    static constexpr int kRasterTile = 64;
    enum class Layout { None, Triangles, Points, LightQuad };
    // What is bound while a frame draws, so that only changes reach GL.
    struct GlState {
        const Program* program = nullptr;
        Layout layout = Layout::None;
        int blend = -2;  // a BlendMode, -1 blending off, -2 not known yet
        bool scissor = false;
        std::optional<ScissorBox> scissorBox;  // the one set, when known
        std::uint32_t tint = 0;
        bool tintSet = false;
        float projection[4] = {};
        float transform[16] = {};
    };
    // A mesh's buffers in this context, and the revision of the mesh they hold.
    struct RetainedMesh {
        unsigned vertexBuffer = 0, indexBuffer = 0;
        std::uint64_t revision = 0;
        int indexCount = 0;
        bool used = false;  // drawn this frame
    };
    bool buildProgram(Program& p, const std::string& defines, const char* vertex, const char* fragment);
    void drawMesh(const struct MeshDraw& draw, const Program& prog, GlState& gl);
    static void deleteMesh(RetainedMesh& m);
    void drawBatch(const DrawList& list, std::size_t n, GlState& gl, bool toWindow);
    void bindLayout(GlState& gl, Layout layout);
    void useProgram(GlState& gl, const Program& prog);
    void setBlend(GlState& gl, int mode);
    static bool drawable(const struct Batch& b);
    bool sumsLight(const struct Batch& b) const;
    LightRun lightRun(const DrawList& list, std::size_t begin) const;
    // A texture that GL draws into.
    struct RenderTarget {
        unsigned texture = 0, framebuffer = 0;
        int w = 0, h = 0;
    };
    // Made, or sized again, to w by h; whether GL can draw into it.
    bool sizeTarget(RenderTarget& t, int w, int h) const;
    // Where a run lies in its target: the target's size, window pixels to texels, and the texel
    // columns and rows (from the top) under the run.
    struct LightPlacement {
        int targetW = 0, targetH = 0;
        float sx = 1, sy = 1;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        int firstColumn = 0;  // the scaled window's texel column the target's inner part begins at
    };
    // The run as the strips its targets hold.
    void splitLightRun(const LightRun& run, std::vector<LightRun>& strips) const;
    // The quads of the runs summed in targets cut to what shows of their textures, in a copy of
    // the frame's vertices; the list's own when there is nothing to cut.
    const std::vector<Vertex>& trimmedVertices(const DrawList& list, std::span<const LightRun> runs);
    const RenderTarget* lightTarget(std::size_t i);
    LightPlacement placement(const LightRun& run) const;
    void sumLightRun(const DrawList& list, const LightRun& run, const RenderTarget& target, GlState& gl);
    void addLightRun(const LightRun& run, const RenderTarget& target, GlState& gl);
    // The compiled copy of a caller's program; null when it does not compile or link.
    const Program* customProgram(const class ShaderProgram& program);
    const Program& programFor(const struct Batch& b, bool points) const;
    bool appendPoints(const DrawList& list, const struct Batch& b);
    bool copyOverDrawable(const DrawList& list, const struct Batch& b);
    // The batches after the light summed in targets, into the window; only those that reach
    // into `area` (window pixels) when one is given.
    void drawToWindow(const DrawList& list, GlState& gl, const ScissorBox* area, std::size_t from, std::size_t until);
    // The frame's first `count` batches drawn into the still copy; whether it could be.
    bool makeStillCopy(const DrawList& list, GlState& gl, std::size_t count);
    void showStillCopy(GlState& gl);
    bool clips(const struct Batch& b) const;
    // Window pixels to the drawable's, GL's rows from the bottom.
    ScissorBox drawableBox(const ScissorBox& window) const;
    // Bars around the picture: the fast paths that copy the whole drawable stay off.
    bool letterboxed() const { return framebufferW_ != drawableW_ || framebufferH_ != drawableH_; }
    // Clips to the window box (none: nothing) within the part of the frame being drawn.
    void clipTo(GlState& gl, const ScissorBox* window);
    unsigned bindTexture(const class Texture& t, bool texelExact);

    std::string error_;
    Program programs_[2][kColourings];  // [point sprites][colouring]
    std::map<std::uint64_t, Program> custom_;  // by the program's serial; id 0 when it failed
    Program meshProgram_;                       // meshes without a program of their own
    std::map<std::uint64_t, RetainedMesh> meshes_;  // by the mesh's serial
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned pointBuffer_ = 0;
    float maxPointSize_ = 1;
    bool bgra_ = false;             // textures are kept in the window's byte order
    unsigned readFramebuffer_ = 0;  // for copying a texture into the window; 0 where GL cannot
    std::vector<RenderTarget> lightTargets_;  // as many as a frame has had heavy runs of light
    std::vector<std::pair<LightRun, std::size_t>> lightRuns_;  // this frame's, with their targets' index
    unsigned lightQuadBuffer_ = 0;
    std::vector<LightRun> lightPlan_;  // this frame's runs to sum, a strip each
    std::vector<Vertex> trimmed_;
    int windowFramebuffer_ = 0;  // the one bound when the frame began
    Color clear_{0, 0, 0, 1};
    std::vector<PointVertex> points_;
    std::vector<std::uint32_t> firstPoint_;  // per batch; kNoPoints when drawn as triangles
    std::uint64_t context_;
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    int pictureX_ = 0, pictureY_ = 0, framebufferW_ = 0, framebufferH_ = 0;
    int drawCalls_ = 0;
    std::optional<ScissorBox> frameArea_;  // the drawable's part being drawn; none for the whole
    std::vector<ScissorBox> areasLastFrame_;
    StillPrefix stillPrefix_;
    RenderTarget stillCopy_;        // the drawable's size, holding the first stillBatches_ batches
    std::size_t stillBatches_ = 0;  // 0: no copy
    std::size_t stillLastFrame_ = 0;
    std::size_t stillBefore_ = 0;  // the still batches of the frame before
    Color stillClear_{0, 0, 0, 0};  // the clear colour under the copy
    bool summedLightLastFrame_ = false;
    unsigned passes_ = kAllPasses;
};

}  // namespace engine
