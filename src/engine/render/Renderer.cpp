#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "engine/core/Log.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/render/OpaqueTrim.h"

namespace engine {
namespace {

// With VERTEX_COLOUR for batches of many colours; batches of one colour have nothing to
// interpolate but the texture coordinates. With POINTS each vertex is a square point sprite whose
// texture coordinates the rasteriser makes.
const char* kVertexShader = R"(
attribute vec2 aPos;
uniform vec4 uProjection;
#ifdef POINTS
attribute float aSize;
#else
attribute vec2 aUV;
varying vec2 vUV;
#endif
#ifdef VERTEX_COLOUR
attribute vec4 aColor;
varying vec4 vColor;
#endif
void main() {
    gl_Position = vec4(aPos.x * uProjection.x + uProjection.z, aPos.y * uProjection.y + uProjection.w, 0.0, 1.0);
#ifdef POINTS
    gl_PointSize = aSize;
#else
    vUV = aUV;
#endif
#ifdef VERTEX_COLOUR
    vColor = aColor;
#endif
}
)";

// The texture alone, or times the vertex colour (VERTEX_COLOUR) or one colour for the whole
// batch (BATCH_COLOUR).
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
#ifdef POINTS
#define UV gl_PointCoord
#else
varying vec2 vUV;
#define UV vUV
#endif
#ifdef VERTEX_COLOUR
varying vec4 vColor;
#endif
#ifdef BATCH_COLOUR
uniform vec4 uColor;
#endif
void main() {
    gl_FragColor = texture2D(uTexture, UV);
#ifdef VERTEX_COLOUR
    gl_FragColor *= vColor;
#endif
#ifdef BATCH_COLOUR
    gl_FragColor *= uColor;
#endif
}
)";

// A retained mesh's vertices in its own units, their colours tinted by the prop's.
const char* kMeshVertexShader = R"(
attribute vec2 aPos;
attribute vec4 aColor;
uniform mat4 uTransform;
uniform vec4 uTint;
varying vec4 vColor;
void main() {
    gl_Position = uTransform * vec4(aPos, 0.0, 1.0);
    vColor = aColor * uTint;
}
)";
const char* kMeshFragmentShader = R"(
precision mediump float;
varying vec4 vColor;
void main() { gl_FragColor = vColor; }
)";

constexpr std::uint32_t kNoPoints = ~0u;

// Column-major 4x4: `projection` (scale x, scale y, offset x, offset y) after the affine map.
void meshMatrix(const float (&projection)[4], const Affine& m, float (&out)[16]) {
    const float sx = projection[0], sy = projection[1], ox = projection[2], oy = projection[3];
    const float columns[16] = {sx * m.a, sy * m.b, 0, 0, sx * m.c, sy * m.d, 0, 0,
                               0, 0, 1, 0, sx * m.tx + ox, sy * m.ty + oy, 0, 1};
    std::copy(std::begin(columns), std::end(columns), out);
}

// The four corners of the quad whose six indices start at `index`, in a batch made of quads.
std::span<const Vertex, 4> quadAt(const DrawList& list, std::uint32_t index) {
    return std::span<const Vertex, 4>(&list.vertices()[list.indices()[index]], 4);
}

// Whether the bounds of the batch's triangles reach into the window box; a retained mesh is
// taken to reach everywhere.
bool reaches(const DrawList& list, const Batch& b, const ScissorBox& box) {
    if (b.mesh) return true;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
        const Vertex& p = v[idx[i]];
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const auto bx0 = static_cast<float>(box.x), by0 = static_cast<float>(box.y);
    return x1 >= bx0 - 1 && x0 <= bx0 + static_cast<float>(box.w) + 1 && y1 >= by0 - 1 &&
           y0 <= by0 + static_cast<float>(box.h) + 1;
}

std::uint64_t newContextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

unsigned compile(GLenum type, const char* defines, const char* source, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* sources[2] = {defines, source};
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Renderer::Renderer() : context_(newContextId()) {
    if (glGetString(GL_VERSION) == nullptr) {
        error_ = "no GL context";
        return;
    }
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ext == nullptr || std::string(ext).find("GL_OES_element_index_uint") == std::string::npos) {
        error_ = "GL_OES_element_index_uint is missing";
        return;
    }
    static const char* const colourings[kColourings] = {"#define VERTEX_COLOUR\n", "#define BATCH_COLOUR\n", ""};
    for (int points = 0; points < 2; ++points)
        for (int c = 0; c < kColourings; ++c)
            if (!buildProgram(programs_[points][c], std::string(points != 0 ? "#define POINTS\n" : "") + colourings[c],
                              kVertexShader, kFragmentShader))
                return;
    if (!buildProgram(meshProgram_, "", kMeshVertexShader, kMeshFragmentShader)) return;
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    if (maxTextureSize > 0) Texture::setMaxSide(maxTextureSize);
    GLfloat pointSizes[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    maxPointSize_ = pointSizes[1];
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &pointBuffer_);
    glGenBuffers(1, &lightQuadBuffer_);
    // Textures in the window's byte order can be copied into it byte for byte.
    bgra_ = std::strstr(ext, "GL_EXT_texture_format_BGRA8888") != nullptr;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    if (bgra_ && version != nullptr && std::sscanf(version, "OpenGL ES %d", &major) == 1 && major >= 3)
        glGenFramebuffers(1, &readFramebuffer_);
}

Renderer::~Renderer() {
    for (auto& kind : programs_)
        for (Program& p : kind)
            if (p.id != 0) glDeleteProgram(p.id);
    for (auto& [serial, p] : custom_)
        if (p.id != 0) glDeleteProgram(p.id);
    if (meshProgram_.id != 0) glDeleteProgram(meshProgram_.id);
    for (auto& [serial, m] : meshes_) deleteMesh(m);
    for (unsigned b : {vertexBuffer_, indexBuffer_, pointBuffer_, lightQuadBuffer_})
        if (b != 0) glDeleteBuffers(1, &b);
    if (readFramebuffer_ != 0) glDeleteFramebuffers(1, &readFramebuffer_);
    if (stillCopy_.texture != 0) {
        glDeleteFramebuffers(1, &stillCopy_.framebuffer);
        glDeleteTextures(1, &stillCopy_.texture);
    }
    for (const RenderTarget& t : lightTargets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
    }
}

bool Renderer::buildProgram(Program& p, const std::string& defines, const char* vertex, const char* fragment) {
    const unsigned vs = compile(GL_VERTEX_SHADER, defines.c_str(), vertex, error_);
    if (vs == 0) return false;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, defines.c_str(), fragment, error_);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glBindAttribLocation(p.id, 0, "aPos");
    glBindAttribLocation(p.id, 1, "aUV");
    glBindAttribLocation(p.id, 1, "aSize");
    glBindAttribLocation(p.id, 2, "aColor");
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        error_ = "shader link failed";
        return false;
    }
    p.projection = glGetUniformLocation(p.id, "uProjection");
    p.sampler = glGetUniformLocation(p.id, "uTexture");
    p.colour = glGetUniformLocation(p.id, "uColor");
    p.transform = glGetUniformLocation(p.id, "uTransform");
    p.ucolor = glGetUniformLocation(p.id, "uTint");
    p.usesColour = glGetAttribLocation(p.id, "aColor") >= 0;
    return true;
}

const Renderer::Program* Renderer::customProgram(const ShaderProgram& program) {
    const auto found = custom_.find(program.serial());
    if (found != custom_.end()) return found->second.id != 0 ? &found->second : nullptr;
    Program& p = custom_[program.serial()];
    std::string error;
    const unsigned vs = compile(GL_VERTEX_SHADER, "", program.vertexSource().c_str(), error);
    const unsigned fs = vs != 0 ? compile(GL_FRAGMENT_SHADER, "", program.fragmentSource().c_str(), error) : 0;
    if (vs != 0 && fs != 0) {
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glBindAttribLocation(p.id, 0, "position");
        glBindAttribLocation(p.id, 2, "color");
        glLinkProgram(p.id);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[512] = {};
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            error = std::string("shader link failed: ") + log;
            glDeleteProgram(p.id);
            p.id = 0;
        }
    }
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    if (p.id == 0) {
        platformLog(program.name() + ": " + error + "; drawn with the default shading");
        return nullptr;
    }
    p.transform = glGetUniformLocation(p.id, "transform");
    p.ucolor = glGetUniformLocation(p.id, "ucolor");
    p.usesColour = glGetAttribLocation(p.id, "color") >= 0;
    return &p;
}

void Renderer::beginFrame(const FrameTarget& target) {
    for (const RetiredTexture& t : takeRetiredTextures())
        if (t.context == context_) glDeleteTextures(1, &t.name);
    windowW_ = target.windowW;
    windowH_ = target.windowH;
    drawableW_ = target.drawableW;
    drawableH_ = target.drawableH;
    pictureX_ = target.pictureX;
    pictureY_ = target.pictureY;
    framebufferW_ = target.framebufferW > 0 ? target.framebufferW : drawableW_;
    framebufferH_ = target.framebufferH > 0 ? target.framebufferH : drawableH_;
    drawCalls_ = 0;
    clear_ = target.clear;
    glViewport(pictureX_, pictureY_, drawableW_, drawableH_);
    glDisable(GL_SCISSOR_TEST);
}

unsigned Renderer::bindTexture(const Texture& t, bool texelExact) {
    Texture::GpuCopy& gpu = t.gpu();
    if (gpu.context != context_) gpu = {};  // a copy from another context is not ours to use
    if (gpu.name == 0) {
        glGenTextures(1, &gpu.name);
        gpu.context = context_;
        gpu.revision = 0;
    }
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    if (gpu.revision != t.revision()) {
        // A file read again may have gone; then the texture is empty from now on.
        const std::vector<std::uint8_t>& pixels = t.pixels();
        if (pixels.size() != static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4) return 0;
        gpu.linear = -1;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (bgra_) {
            // Swapped a band of rows at a time: a whole copy of a large atlas would add to the peak
            // of memory while the driver makes its own.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, t.width(), t.height(), 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                         nullptr);
            const std::size_t row = static_cast<std::size_t>(t.width()) * 4;
            constexpr int kBandRows = 64;
            std::vector<std::uint8_t> band;
            for (int y = 0; y < t.height(); y += kBandRows) {
                const int rows = std::min(kBandRows, t.height() - y);
                const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
                band.assign(from, from + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(rows)));
                for (std::size_t i = 0; i + 3 < band.size(); i += 4) std::swap(band[i], band[i + 2]);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t.width(), rows, GL_BGRA_EXT, GL_UNSIGNED_BYTE, band.data());
            }
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        }
        gpu.revision = t.revision();
        t.dropPixels();
    }
    const int linear = t.filter() == Texture::Filter::Linear && !texelExact ? 1 : 0;
    if (gpu.linear != linear) {
        const GLint filter = linear != 0 ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gpu.linear = linear;
    }
    return gpu.name;
}

const Renderer::Program& Renderer::programFor(const Batch& b, bool points) const {
    const Program(&kind)[kColourings] = programs_[points ? 1 : 0];
    if (!b.oneColour) return kind[VertexColour];
    // The texture times opaque white is the texture.
    return b.colour == 0xFFFFFFFFu ? kind[TextureAlone] : kind[BatchColour];
}

// A point sprite covers the pixels its square covers, but is dropped whole once its centre leaves
// the viewport, and its side is capped; a batch with such a square stays triangles.
bool Renderer::appendPoints(const DrawList& list, const Batch& b) {
    if (!b.quads || !b.squares || drawableW_ * windowH_ != drawableH_ * windowW_) return false;
    const float scale = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const std::size_t start = points_.size();
    for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6) {
        // Corners 0 and 2 of a square lie across it.
        const auto c = quadAt(list, i);
        const PointVertex p{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, std::fabs(c[2].x - c[0].x) * scale,
                            c[0].rgba};
        if (p.size < 1 || p.size > maxPointSize_ || p.x < 0 || p.y < 0 || p.x >= static_cast<float>(windowW_) ||
            p.y >= static_cast<float>(windowH_)) {
            points_.resize(start);
            return false;
        }
        points_.push_back(p);
    }
    return true;
}

// A layer's scissor is often its whole window, and one that cuts nothing is left off.
bool Renderer::clips(const Batch& b) const {
    const auto& s = b.state.scissor;
    return s && (s->x > 0 || s->y > 0 || s->x + s->w < windowW_ || s->y + s->h < windowH_);
}

// In the framebuffer's pixels, rows from the bottom, the picture placed inside its bars.
ScissorBox Renderer::drawableBox(const ScissorBox& s) const {
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    const int x = pictureX_ + static_cast<int>(static_cast<float>(s.x) * sx);
    const int w = static_cast<int>(static_cast<float>(s.w) * sx);
    const int h = static_cast<int>(static_cast<float>(s.h) * sy);
    const int y = pictureY_ + drawableH_ - static_cast<int>(static_cast<float>(s.y) * sy) - h;
    return {x, y, w, h};
}

void Renderer::clipTo(GlState& gl, const ScissorBox* window) {
    std::optional<ScissorBox> box = frameArea_;
    if (window != nullptr) {
        const ScissorBox d = drawableBox(*window);
        if (!box) {
            box = d;
        } else {
            const int x0 = std::max(box->x, d.x), y0 = std::max(box->y, d.y);
            const int x1 = std::min(box->x + box->w, d.x + d.w), y1 = std::min(box->y + box->h, d.y + d.h);
            box = ScissorBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
    }
    if (!box) {
        if (gl.scissor) glDisable(GL_SCISSOR_TEST);
        gl.scissor = false;
        return;
    }
    if (!gl.scissor) glEnable(GL_SCISSOR_TEST);
    gl.scissor = true;
    if (gl.scissorBox != box) glScissor(box->x, box->y, box->w, box->h);
    gl.scissorBox = box;
}

// An opaque quad over the whole drawable that maps its texels one to one, drawn first: a copy into
// the window writes the same pixels, and the software rasteriser does it as a plain memory copy.
bool Renderer::copyOverDrawable(const DrawList& list, const Batch& b) {
    if (readFramebuffer_ == 0 || b.state.shader != Shader::TextureOnly || !b.oneColour || b.colour != 0xFFFFFFFFu ||
        clips(b) || !b.quads ||
        b.indexCount != 6 || !b.texelExact || drawableW_ != windowW_ || drawableH_ != windowH_ ||
        letterboxed())  // bars need the clear
        return false;
    const auto q = axisQuad(quadAt(list, b.firstIndex));
    const float w = static_cast<float>(windowW_), h = static_cast<float>(windowH_);
    if (!q || q->x0 != 0 || q->y0 != 0 || q->x1 != w || q->y1 != h || q->u1 <= q->u0 || q->v1 <= q->v0) return false;
    const Texture& tex = *b.state.texture;
    const int x = static_cast<int>(std::lround(q->u0 * static_cast<float>(tex.width())));
    const int y = static_cast<int>(std::lround(q->v0 * static_cast<float>(tex.height())));
    if (x < 0 || y < 0 || x + windowW_ > tex.width() || y + windowH_ > tex.height()) return false;
    const unsigned name = bindTexture(tex, true);
    if (name == 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The texture's first row is the top of the window; GL's rows run from the bottom.
    const ScissorBox part = frameArea_.value_or(ScissorBox{0, 0, windowW_, windowH_});
    const int top = windowH_ - part.y - part.h;
    if (complete)
        glBlitFramebuffer(x + part.x, y + top, x + part.x + part.w, y + top + part.h, part.x, part.y + part.h,
                          part.x + part.w, part.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return complete;
}

// Add and AlphaAdd put light on what lies below as a sum: any number of such batches in a row can
// be summed on their own and the sum added once.
bool Renderer::sumsLight(const Batch& b) const {
    return addsLight(b.state) && b.quads && !clips(b);
}

// Light that would cover the window more than twice over is summed at a lower resolution, at
// most half the side and at least an eighth, chosen so that the sum costs about kLightFillBudget
// windows of fill. Soft glows lose little; a software rasteriser spends its time filling them.
Renderer::LightRun Renderer::lightRun(const DrawList& list, std::size_t begin) const {
    LightRun run;
    run.begin = run.end = begin;
    const auto& batches = list.batches();
    const float w = static_cast<float>(windowW_), h = static_cast<float>(windowH_);
    double covered = 0;
    run.x0 = w, run.y0 = h, run.x1 = 0, run.y1 = 0;
    for (; run.end < batches.size() && sumsLight(batches[run.end]); ++run.end) {
        const Batch& b = batches[run.end];
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6) {
            const auto c = quadAt(list, i);
            const float x0 = std::max(0.0f, std::min({c[0].x, c[1].x, c[2].x, c[3].x}));
            const float y0 = std::max(0.0f, std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
            const float x1 = std::min(w, std::max({c[0].x, c[1].x, c[2].x, c[3].x}));
            const float y1 = std::min(h, std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
            if (x1 <= x0 || y1 <= y0) continue;
            covered += static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
            run.x0 = std::min(run.x0, x0);
            run.y0 = std::min(run.y0, y0);
            run.x1 = std::max(run.x1, x1);
            run.y1 = std::max(run.y1, y1);
        }
    }
    const double window = static_cast<double>(w) * static_cast<double>(h);
    if (covered <= kLightDirectFill * window || run.x1 <= run.x0) return run;
    // Steps of 1/32, so that the resolution changes only now and then as the light spreads.
    const double scale = std::clamp(std::sqrt(kLightFillBudget * window / covered), 0.125, 0.5);
    run.scale = static_cast<float>(std::floor(scale * 32) / 32);
    return run;
}

bool Renderer::sizeTarget(RenderTarget& t, int w, int h) const {
    if (t.texture != 0 && t.w == w && t.h == h) return true;
    if (t.texture == 0) {
        glGenTextures(1, &t.texture);
        glGenFramebuffers(1, &t.framebuffer);
    }
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer_));
    t.w = complete ? w : 0;
    t.h = complete ? h : 0;
    return complete;
}

// Target `i` of the frame, made or resized when needed; null where GL cannot render into one.
const Renderer::RenderTarget* Renderer::lightTarget(std::size_t i) {
    if (i >= lightTargets_.size()) lightTargets_.resize(i + 1);
    RenderTarget& t = lightTargets_[i];
    // Half the drawable, and a texel of border on every side: see placement().
    return sizeTarget(t, (drawableW_ + 1) / 2 + 2, (drawableH_ + 1) / 2 + 2) ? &t : nullptr;
}

// The geometry of a run in its target: the target holds the window scaled, with a texel of border
// on every side that light beyond the window's edges falls on, so that filtering at the edges
// reads real light.
Renderer::LightPlacement Renderer::placement(const LightRun& run) const {
    LightPlacement p;
    const int innerW = static_cast<int>(std::ceil(static_cast<float>(drawableW_) * run.scale));
    const int innerH = static_cast<int>(std::ceil(static_cast<float>(drawableH_) * run.scale));
    const bool strip = run.stripEnd > run.stripBegin;
    p.firstColumn = strip ? run.stripBegin : 0;
    const int lastColumn = strip ? run.stripEnd : innerW;
    p.targetW = lastColumn - p.firstColumn + 2;
    p.targetH = innerH + 2;
    p.sx = static_cast<float>(innerW) / static_cast<float>(windowW_);
    p.sy = static_cast<float>(innerH) / static_cast<float>(windowH_);
    p.x0 = 1 + std::max(static_cast<int>(std::floor(run.x0 * p.sx)), p.firstColumn) - p.firstColumn;
    p.x1 = 1 + std::min(static_cast<int>(std::ceil(run.x1 * p.sx)), lastColumn) - p.firstColumn;
    p.y0 = static_cast<int>(std::floor(1 + run.y0 * p.sy));
    p.y1 = static_cast<int>(std::ceil(1 + run.y1 * p.sy));
    return p;
}

// A run whose target would have fewer tiles than the rasteriser has threads, split by columns
// into strips of about the same width, each a target of its own.
void Renderer::splitLightRun(const LightRun& run, std::vector<LightRun>& strips) const {
    const LightPlacement whole = placement(run);
    const int columns = whole.x1 - whole.x0, rows = whole.y1 - whole.y0;
    const int tiles = ((columns + kRasterTile - 1) / kRasterTile) * ((rows + kRasterTile - 1) / kRasterTile);
    if ((passes_ & kLightStrips) == 0 || tiles >= kLightFewTiles || columns < kLightStripCount) {
        strips.push_back(run);
        return;
    }
    // The target's inner columns, in the scaled window's.
    const int first = whole.x0 - 1;
    for (int k = 0; k < kLightStripCount; ++k) {
        LightRun strip = run;
        strip.stripBegin = first + columns * k / kLightStripCount;
        strip.stripEnd = first + columns * (k + 1) / kLightStripCount;
        strips.push_back(strip);
    }
}

const std::vector<Vertex>& Renderer::trimmedVertices(const DrawList& list, std::span<const LightRun> runs) {
    if ((passes_ & kLightTrim) == 0 || runs.empty()) return list.vertices();
    trimmed_ = list.vertices();
    const auto& batches = list.batches();
    const auto& indices = list.indices();
    const int margin = (passes_ & kLightNearest) != 0 ? 0 : 1;  // what linear filtering reads beside
    std::size_t done = 0;  // strips of one run share its batches
    for (const LightRun& run : runs) {
        if (run.begin < done) continue;
        for (std::size_t n = run.begin; n < run.end; ++n) {
            const Batch& b = batches[n];
            for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6)
                trimToOpaque(std::span<Vertex, 4>(&trimmed_[indices[i]], 4), *b.state.texture, margin);
        }
        done = run.end;
    }
    return trimmed_;
}

// The run's batches summed into its target, before the window's frame begins: the software
// rasteriser then fills the window's frame in one piece.
void Renderer::sumLightRun(const DrawList& list, const LightRun& run, const RenderTarget& target, GlState& gl) {
    const LightPlacement p = placement(run);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, p.targetW, p.targetH);
    // Cleared a texel wider on every side, as far as filtering reads; GL's rows run bottom up.
    const int cx0 = std::max(0, p.x0 - 1), cx1 = std::min(target.w, p.x1 + 1);
    const int cy0 = std::max(0, p.y0 - 1), cy1 = std::min(target.h, p.y1 + 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(cx0, p.targetH - cy1, cx1 - cx0, cy1 - cy0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.scissor = true;
    gl.scissorBox.reset();
    const float windowProjection[4] = {gl.projection[0], gl.projection[1], gl.projection[2], gl.projection[3]};
    const float tw = static_cast<float>(p.targetW), th = static_cast<float>(p.targetH);
    const float lightProjection[4] = {2 * p.sx / tw, -2 * p.sy / th, 2 * static_cast<float>(1 - p.firstColumn) / tw - 1,
                                      1 - 2 / th};
    std::copy(std::begin(lightProjection), std::end(lightProjection), gl.projection);
    gl.program = nullptr;
    for (std::size_t n = run.begin; n < run.end; ++n)
        if (drawable(list.batches()[n])) drawBatch(list, n, gl, false);
    std::copy(std::begin(windowProjection), std::end(windowProjection), gl.projection);
    gl.program = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer_));
    glViewport(pictureX_, pictureY_, drawableW_, drawableH_);
    glDisable(GL_SCISSOR_TEST);
    gl.scissor = false;
    gl.scissorBox.reset();
}

// The part of the target under the run, added over the window.
void Renderer::addLightRun(const LightRun& run, const RenderTarget& target, GlState& gl) {
    const LightPlacement p = placement(run);
    const float wx0 = std::max(0.0f, static_cast<float>(p.x0 - 1 + p.firstColumn) / p.sx);
    const float wx1 = std::min(static_cast<float>(windowW_), static_cast<float>(p.x1 - 1 + p.firstColumn) / p.sx);
    const float wy0 = std::max(0.0f, static_cast<float>(p.y0 - 1) / p.sy);
    const float wy1 = std::min(static_cast<float>(windowH_), static_cast<float>(p.y1 - 1) / p.sy);
    const auto u = [&](float x) {
        return (static_cast<float>(1 - p.firstColumn) + x * p.sx) / static_cast<float>(target.w);
    };
    const auto v = [&](float y) { return (static_cast<float>(p.targetH) - 1 - y * p.sy) / static_cast<float>(target.h); };
    const Vertex quad[4] = {{wx0, wy0, u(wx0), v(wy0), 0xFFFFFFFFu}, {wx1, wy0, u(wx1), v(wy0), 0xFFFFFFFFu},
                            {wx1, wy1, u(wx1), v(wy1), 0xFFFFFFFFu}, {wx0, wy1, u(wx0), v(wy1), 0xFFFFFFFFu}};
    glBindBuffer(GL_ARRAY_BUFFER, lightQuadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    gl.layout = Layout::None;
    bindLayout(gl, Layout::LightQuad);
    useProgram(gl, programs_[0][TextureAlone]);
    setBlend(gl, static_cast<int>(BlendMode::Add));
    clipTo(gl, nullptr);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    ++drawCalls_;
}

bool Renderer::drawable(const Batch& b) { return !b.state.texture->empty(); }

void Renderer::bindLayout(GlState& gl, Layout layout) {
    if (gl.layout == layout) return;
    if (layout == Layout::Points) {
        glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PointVertex), reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(PointVertex), reinterpret_cast<const void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PointVertex), reinterpret_cast<const void*>(12));
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, layout == Layout::LightQuad ? lightQuadBuffer_ : vertexBuffer_);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    }
    gl.layout = layout;
}

void Renderer::useProgram(GlState& gl, const Program& prog) {
    if (gl.program == &prog) return;
    glUseProgram(prog.id);
    if (prog.projection >= 0) glUniform4fv(prog.projection, 1, gl.projection);
    if (prog.sampler >= 0) glUniform1i(prog.sampler, 0);
    if (prog.transform >= 0) glUniformMatrix4fv(prog.transform, 1, GL_FALSE, gl.transform);
    if (prog.ucolor >= 0) glUniform4f(prog.ucolor, 1, 1, 1, 1);
    if (gl.program == nullptr || gl.program->usesColour != prog.usesColour) {
        if (prog.usesColour)
            glEnableVertexAttribArray(2);
        else
            glDisableVertexAttribArray(2);
    }
    gl.program = &prog;
    gl.tintSet = false;
}

// -1 blending off.
void Renderer::setBlend(GlState& gl, int mode) {
    if (mode == gl.blend) return;
    if (mode < 0) {
        glDisable(GL_BLEND);
    } else {
        if (gl.blend < 0) glEnable(GL_BLEND);
        switch (static_cast<BlendMode>(mode)) {
            case BlendMode::Normal:
            case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
            case BlendMode::Add: glBlendFunc(GL_ONE, GL_ONE); break;
            case BlendMode::AlphaAdd: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        }
    }
    gl.blend = mode;
}

void Renderer::drawBatch(const DrawList& list, std::size_t n, GlState& gl, bool toWindow) {
    const Batch& b = list.batches()[n];
    const Texture& tex = *b.state.texture;
    const bool points = toWindow && firstPoint_[n] != kNoPoints;
    if (!b.mesh) bindLayout(gl, points ? Layout::Points : Layout::Triangles);
    const Program* custom = b.state.program != nullptr && !points ? customProgram(*b.state.program) : nullptr;
    const Program& prog = custom != nullptr ? *custom : b.mesh ? meshProgram_ : programFor(b, points);
    useProgram(gl, prog);
    if (prog.colour >= 0 && (!gl.tintSet || gl.tint != b.colour)) {
        const Color c = unpackColor(b.colour);
        glUniform4f(prog.colour, c.r, c.g, c.b, c.a);
        gl.tint = b.colour;
        gl.tintSet = true;
    }
    // An opaque background needs no blending, and the software rasteriser is much faster without.
    setBlend(gl, b.state.shader == Shader::TextureOnly ? -1 : static_cast<int>(b.state.blend));
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    // The light target keeps the scissor of the part it clears.
    if (toWindow) clipTo(gl, clips(b) ? &*b.state.scissor : nullptr);
    if (b.mesh) {
        drawMesh(*b.mesh, prog, gl);
        return;
    }
    const bool nearest = toWindow ? b.texelExact && sx == 1.0f && sy == 1.0f : (passes_ & kLightNearest) != 0;
    if (bindTexture(tex, nearest) == 0) return;
    if (points)
        glDrawArrays(GL_POINTS, static_cast<GLint>(firstPoint_[n]), static_cast<GLsizei>(b.indexCount / 6));
    else
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls_;
}

// The mesh's buffers, uploaded when it is new here or has changed since; drawn with its transform
// and tint as uniforms.
void Renderer::drawMesh(const MeshDraw& draw, const Program& prog, GlState& gl) {
    RetainedMesh& m = meshes_[draw.serial];
    m.used = true;
    if (m.vertexBuffer == 0) {
        glGenBuffers(1, &m.vertexBuffer);
        glGenBuffers(1, &m.indexBuffer);
    }
    if (m.revision != draw.revision) {
        std::vector<Vertex> vertices;
        for (const auto& v : draw.mesh->vertices())
            vertices.push_back({v.position.x, v.position.y, 0, 0, packColor(premultiplied(v.color))});
        const auto indices = draw.mesh->triangleIndices();
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(indices.size());
        m.revision = draw.revision;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    gl.layout = Layout::None;
    float matrix[16];
    meshMatrix(gl.projection, draw.transform, matrix);
    if (prog.transform >= 0) glUniformMatrix4fv(prog.transform, 1, GL_FALSE, matrix);
    if (prog.ucolor >= 0) {
        const Color t = unpackColor(draw.tint);
        glUniform4f(prog.ucolor, t.r, t.g, t.b, t.a);
    }
    // The next batch of the same program sets its own again.
    gl.program = nullptr;
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    ++drawCalls_;
}

void Renderer::deleteMesh(RetainedMesh& m) {
    if (m.vertexBuffer != 0) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer != 0) glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}

void Renderer::drawToWindow(const DrawList& list, GlState& gl, const ScissorBox* area, std::size_t from,
                            std::size_t until) {
    const auto& batches = list.batches();
    // What the first batch copies over the part drawn needs no clearing first. The copy goes
    // unclipped: it copies just that part.
    if (gl.scissor) glDisable(GL_SCISSOR_TEST);
    gl.scissor = false;
    bool copied = false;
    if (from == 0) {
        copied = (passes_ & kBackgroundCopy) != 0 && drawable(batches[0]) && copyOverDrawable(list, batches[0]);
        clipTo(gl, nullptr);
        if (copied) {
            ++drawCalls_;
        } else {
            glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // A software rasteriser starts filling only at a flush: handing it the first batches once
    // they hold half the frame's triangles lets it fill them while the rest is set up.
    const std::uint32_t halfFrame = static_cast<std::uint32_t>(list.indices().size() / 2);
    bool flushed = area != nullptr;
    auto nextRun = lightRuns_.begin();
    while (nextRun != lightRuns_.end() && nextRun->first.begin < from) ++nextRun;
    for (std::size_t n = copied ? 1 : from; n < until;) {
        const Batch& b = batches[n];
        if (!flushed && b.firstIndex > 0 && b.firstIndex + b.indexCount > halfFrame) {
            glFlush();
            flushed = true;
        }
        if (nextRun != lightRuns_.end() && nextRun->first.begin == n) {
            n = nextRun->first.end;
            for (; nextRun != lightRuns_.end() && nextRun->first.end == n; ++nextRun)
                addLightRun(nextRun->first, lightTargets_[nextRun->second], gl);
            continue;
        }
        if (drawable(b) && (area == nullptr || reaches(list, b, *area))) drawBatch(list, n, gl, true);
        ++n;
    }
}

bool Renderer::makeStillCopy(const DrawList& list, GlState& gl, std::size_t count) {
    stillBatches_ = 0;
    if (!sizeTarget(stillCopy_, drawableW_, drawableH_)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, stillCopy_.framebuffer);
    drawToWindow(list, gl, nullptr, 0, count);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer_));
    stillBatches_ = count;
    stillClear_ = clear_;
    return true;
}

// The copy over the whole drawable, texel for texel.
void Renderer::showStillCopy(GlState& gl) {
    if (gl.scissor) glDisable(GL_SCISSOR_TEST);
    gl.scissor = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillCopy_.framebuffer);
    glBlitFramebuffer(0, 0, stillCopy_.w, stillCopy_.h, 0, 0, stillCopy_.w, stillCopy_.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer_));
    ++drawCalls_;
}

void Renderer::draw(const DrawList& list, std::span<const ScissorBox> areas) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    windowFramebuffer_ = bound;
    frameArea_.reset();
    areasLastFrame_.clear();
    const auto& batches = list.batches();
    if (!ok() || batches.empty()) {
        summedLightLastFrame_ = false;
        glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The rasteriser clips point sprites a row beyond a scissor: a frame drawn in part draws its
    // squares as triangles.
    const bool inPart = !areas.empty() && (passes_ & kPartialRedraw) != 0 && !summedLightLastFrame_;
    points_.clear();
    firstPoint_.clear();
    for (const Batch& b : batches) {
        const auto first = static_cast<std::uint32_t>(points_.size());
        firstPoint_.push_back((passes_ & kPointSprites) != 0 && !inPart && appendPoints(list, b) ? first : kNoPoints);
    }
    // Heavy light is found first: its quads may be cut before the vertices go up.
    lightPlan_.clear();
    if ((passes_ & kLightTarget) != 0)
        for (std::size_t n = 0; n < batches.size(); ++n) {
            if (!sumsLight(batches[n])) continue;
            const LightRun run = lightRun(list, n);
            if (run.scale < 1) splitLightRun(run, lightPlan_);
            n = run.end - 1;
        }
    const std::vector<Vertex>& vertices = trimmedVertices(list, lightPlan_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    if (!points_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points_.size() * sizeof(PointVertex)), points_.data(),
                     GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glActiveTexture(GL_TEXTURE0);

    GlState gl;
    // Window coordinates (y down) to clip space.
    gl.projection[0] = 2.0f / static_cast<float>(windowW_);
    gl.projection[1] = -2.0f / static_cast<float>(windowH_);
    gl.projection[2] = -1.0f;
    gl.projection[3] = 1.0f;
    // The same as a column-major matrix, for callers' programs.
    const float transform[16] = {gl.projection[0], 0, 0, 0, 0, gl.projection[1], 0, 0, 0, 0, 1, 0,
                                 gl.projection[2], gl.projection[3], 0, 1};
    std::copy(std::begin(transform), std::end(transform), gl.transform);

    // Heavy light first, each strip of a run into a target of its own. A run whose target GL
    // cannot make is drawn straight into the window, all its strips with it.
    std::vector<std::pair<LightRun, std::size_t>>& runs = lightRuns_;  // and the target each is in
    runs.clear();
    for (std::size_t i = 0; i < lightPlan_.size();) {
        std::size_t j = i;
        while (j < lightPlan_.size() && lightPlan_[j].begin == lightPlan_[i].begin) ++j;
        bool made = true;
        for (std::size_t k = i; k < j; ++k) made = made && lightTarget(runs.size() + (k - i)) != nullptr;
        for (std::size_t k = i; k < j && made; ++k) {
            const std::size_t index = runs.size();
            sumLightRun(list, lightPlan_[k], lightTargets_[index], gl);
            runs.emplace_back(lightPlan_[k], index);
        }
        i = j;
    }

    // The first batches that drew the same in the frame before, up to the first light summed in
    // a target; a copy holding a batch that changed since is of no use any more.
    std::size_t still = 0;
    if ((passes_ & kStillCopy) != 0 && readFramebuffer_ != 0) {
        still = stillPrefix_.compareAndRecord(list);
        if (!runs.empty()) still = std::min(still, runs.front().first.begin);
    } else {
        stillPrefix_.forget();
    }
    if (still < stillBatches_ || stillCopy_.w != drawableW_ || stillCopy_.h != drawableH_ || !(stillClear_ == clear_) ||
        letterboxed())
        stillBatches_ = 0;
    stillLastFrame_ = 0;
    const std::size_t stillBefore = stillBefore_;
    stillBefore_ = still;

    // Only now: the light targets are summed whole.
    summedLightLastFrame_ = !runs.empty();
    if (inPart && runs.empty()) {
        for (const ScissorBox& area : areas) {
            frameArea_ = drawableBox(area);
            drawToWindow(list, gl, &area, 0, batches.size());
        }
        areasLastFrame_.assign(areas.begin(), areas.end());
        frameArea_.reset();
    } else {
        // Made once the same batches have been still over three frames: what changes every other
        // frame is not worth a copy.
        if (still > stillBatches_ && still == stillBefore && !letterboxed()) makeStillCopy(list, gl, still);
        if (stillBatches_ > 0) {
            showStillCopy(gl);
            stillLastFrame_ = stillBatches_;
        }
        drawToWindow(list, gl, nullptr, stillBatches_, batches.size());
    }
    glDisable(GL_SCISSOR_TEST);
    // Meshes this frame did not draw are let go: one drawn again later is uploaded again.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            deleteMesh(it->second);
            it = meshes_.erase(it);
        }
    }
}

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) const {
    width = framebufferW_;
    height = framebufferH_;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    if (px.empty()) return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom up.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(px.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

}  // namespace engine
