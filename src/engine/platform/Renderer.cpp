/*
 * Turns batches of indexed triangles into OpenGL ES 2 calls. The constructor builds two programs
 * and two buffers, and a failure there leaves a text in error_ that makes draw do nothing.
 * beginFrame must come before draw, because it stores the window and drawable sizes that the
 * projection and clip boxes are computed from. draw uploads the whole list once, then sets
 * program, blending, clip and texture for a batch before its draw call. Textures are uploaded when
 * first drawn or changed, and the copy's name is kept on the texture itself.
 */
#include "engine/platform/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>

#include "engine/platform/DrawList.h"
#include "engine/platform/Texture.h"

namespace engine {
namespace {

// uProjection holds a scale in xy and an offset in zw, which is all a flat picture needs in place
// of a matrix.
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
uniform vec4 uProjection;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x * uProjection.x + uProjection.z, aPos.y * uProjection.y + uProjection.w, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

const char* kTexturedFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUV;
varying vec4 vColor;
void main() { gl_FragColor = texture2D(uTexture, vUV) * vColor; }
)";

const char* kTextureOnlyFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUV;
varying vec4 vColor;
void main() { gl_FragColor = texture2D(uTexture, vUV); }
)";

// Counts renderers, not GL contexts: two renderers get different ids and do not use each other's
// texture copies. Two contexts may give out the same texture name, so the name alone does not tell
// whose it is.
std::uint64_t newContextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

unsigned compile(GLenum type, const char* source, std::string& error) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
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
    // The index buffer holds 32-bit indices, which ES 2 accepts only with this extension.
    if (ext == nullptr || std::string(ext).find("GL_OES_element_index_uint") == std::string::npos) {
        error_ = "GL_OES_element_index_uint is missing";
        return;
    }
    if (!buildProgram(textured_, kTexturedFragment) || !buildProgram(textureOnly_, kTextureOnlyFragment)) return;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
}

// Needs the renderer's context current, since the names mean nothing elsewhere. Ids still 0 after
// a failed start are skipped.
Renderer::~Renderer() {
    if (textured_.id != 0) glDeleteProgram(textured_.id);
    if (textureOnly_.id != 0) glDeleteProgram(textureOnly_.id);
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

bool Renderer::buildProgram(Program& p, const char* fragment) {
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader, error_);
    if (vs == 0) return false;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, error_);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // Locations take effect at the link, so they are bound before it; fixed numbers let draw set
    // the vertex layout once for both programs.
    glBindAttribLocation(p.id, 0, "aPos");
    glBindAttribLocation(p.id, 1, "aUV");
    glBindAttribLocation(p.id, 2, "aColor");
    glLinkProgram(p.id);
    // GL keeps attached shaders alive until their program goes, so these deletes only drop our
    // hold on them.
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
    return true;
}

void Renderer::beginFrame(int windowW, int windowH, int drawableW, int drawableH, const Color& clear) {
    for (const RetiredTexture& t : takeRetiredTextures())
        if (t.context == context_) glDeleteTextures(1, &t.name);
    windowW_ = windowW;
    windowH_ = windowH;
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    drawCalls_ = 0;
    glViewport(0, 0, drawableW, drawableH);
    // glClear obeys the scissor, so a clip left on would leave part of the old frame standing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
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
        // Matches neither 0 nor 1, so the filter is set again after an upload. A new texture needs
        // this, as GL's default filter expects mipmaps and none are made here.
        gpu.linear = -1;
        // Plain ES 2 can sample a texture whose sides are not powers of two only with clamped
        // edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        gpu.revision = t.revision();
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

void Renderer::draw(const DrawList& list) {
    if (!ok() || list.batches().empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // A vertex is 20 bytes: position at 0, texture coordinates at 8, colour at 16. GL_TRUE maps
    // the colour bytes 0 to 255 onto 0 to 1.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    glActiveTexture(GL_TEXTURE0);

    // Window coordinates (y down) to clip space.
    const float projection[4] = {2.0f / static_cast<float>(windowW_), -2.0f / static_cast<float>(windowH_), -1.0f, 1.0f};
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    const Program* current = nullptr;
    for (const Batch& b : list.batches()) {
        const Texture& tex = *b.state.texture;
        if (tex.released() || tex.pixels().empty()) continue;
        const Program& prog = b.state.shader == Shader::TextureOnly ? textureOnly_ : textured_;
        // Uniforms belong to a program, so they are set again whenever the program changes.
        if (current != &prog) {
            glUseProgram(prog.id);
            glUniform4fv(prog.projection, 1, projection);
            glUniform1i(prog.sampler, 0);
            current = &prog;
        }
        // An opaque background needs no blending, and the software rasteriser is much faster without.
        if (b.state.shader == Shader::TextureOnly)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        switch (b.state.blend) {
            case BlendMode::Normal:
            case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
            case BlendMode::Add: glBlendFunc(GL_ONE, GL_ONE); break;
            case BlendMode::AlphaAdd: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        }
        if (b.state.scissor) {
            const ScissorBox& s = *b.state.scissor;
            glEnable(GL_SCISSOR_TEST);
            const int x = static_cast<int>(static_cast<float>(s.x) * sx);
            const int w = static_cast<int>(static_cast<float>(s.w) * sx);
            const int h = static_cast<int>(static_cast<float>(s.h) * sy);
            // GL counts y from the bottom: in a drawable 1200 high at sy 2, a box with y 10 and h
            // 100 becomes 20 and 200, so its lower edge is at 1200 - 20 - 200 = 980.
            const int y = drawableH_ - static_cast<int>(static_cast<float>(s.y) * sy) - h;
            glScissor(x, y, w, h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // On a scaled drawable a texel no longer covers exactly one pixel, so the texture's own
        // filter applies.
        bindTexture(tex, b.texelExact && sx == 1.0f && sy == 1.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
}

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) const {
    width = drawableW_;
    height = drawableH_;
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
    // Starts at the first alpha byte and steps by one pixel, since blending can leave alpha below
    // 255 in the drawable.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

}  // namespace engine
