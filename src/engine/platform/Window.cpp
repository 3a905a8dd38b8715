#include "engine/platform/Window.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <SDL_image.h>

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <cstdlib>
#include <string>

#include "engine/data/AtomicFile.h"
#include "engine/math/Letterbox.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {

int openWindows = 0;

// Unloading the GL driver would unmap the code and data of the libraries it brought in, and what
// they still hold at exit would look lost. Marking every loaded library as never unloaded keeps it.
void keepLoadedLibrariesMapped() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// The GL driver runs a pool of rasteriser threads until video shuts down. Stopping it before the
// process exits leaves one thread, so leak checks and exit handlers never race with the pool.
void shutDownVideoAtExit() {
    if (openWindows != 0) return;
    keepLoadedLibrariesMapped();
    SDL_GL_UnloadLibrary();
    SDL_Quit();
}

// An SDL stream that appends whatever is written to it to `bytes`.
SDL_RWops* memoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<std::string*>(self->hidden.unknown.data1)->size(); };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // Only "where am I" is answered: the PNG writer never moves back.
        if (whence != RW_SEEK_CUR) return SDL_SetError("a memory writer only appends");
        return static_cast<std::string*>(self->hidden.unknown.data1)->size();
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Whether the drawable still holds the frame last drawn when the next frame begins, so that a
// frame can be drawn over it in part: a pbuffer (the offscreen driver's) always does, a window's
// once EGL agrees to keep its back buffer over a swap. Asked through SDL's
// loader, so that a context made some other way simply answers no.
bool keepDrawableBetweenFrames() {
    using GetDisplay = EGLDisplay (*)();
    using GetSurface = EGLSurface (*)(EGLint);
    using Query = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint*);
    using Set = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint);
    const auto display = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    const auto surface = reinterpret_cast<GetSurface>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
    const auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("eglQuerySurface"));
    const auto set = reinterpret_cast<Set>(SDL_GL_GetProcAddress("eglSurfaceAttrib"));
    if (display == nullptr || surface == nullptr || query == nullptr || set == nullptr) return false;
    const EGLDisplay d = display();
    const EGLSurface s = surface(EGL_DRAW);
    if (d == EGL_NO_DISPLAY || s == EGL_NO_SURFACE) return false;
    // Only a pbuffer answers this (a swap leaves a pbuffer as it is); a window leaves the value.
    EGLint value = -1;
    if (query(d, s, EGL_LARGEST_PBUFFER, &value) == EGL_TRUE && value != -1) return true;
    set(d, s, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    return query(d, s, EGL_SWAP_BEHAVIOR, &value) == EGL_TRUE && value == EGL_BUFFER_PRESERVED;
}

}  // namespace

const std::string& startVideo() {
    // Touches and mouse stay apart: no synthetic events either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Video and the GL driver start once and stay for the life of the process: reloading the
    // driver for every window is slow, and its allocations would outlive their unloaded code.
    static const std::string started = [] {
#ifdef __GLIBC__
        // Blocks of a megabyte and more (decoded atlas pages, the driver's textures and targets)
        // get mappings of their own, so freeing one gives its memory back. Left to itself, glibc
        // raises this limit after the first such free and keeps later pages in the heap for good.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return std::string("cannot start video: ") + SDL_GetError();
        if (SDL_GL_LoadLibrary(nullptr) != 0) return std::string("cannot load the GL driver: ") + SDL_GetError();
        std::atexit(shutDownVideoAtExit);
        return std::string();
    }();
    return started;
}

Loaded<Window> Window::open(const WindowConfig& config) {
    if (const std::string& error = startVideo(); !error.empty()) return {nullptr, error};
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // 2D drawing tests neither depth nor stencil; without them the rasteriser keeps no such buffers.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    std::unique_ptr<Window> w(new Window());
    ++openWindows;
    w->title_ = config.title;
    w->width_ = config.width;
    w->height_ = config.height;
    const int windowWidth = config.windowWidth > 0 ? config.windowWidth : config.width;
    const int windowHeight = config.windowHeight > 0 ? config.windowHeight : config.height;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                  windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) return {nullptr, std::string("cannot open the window: ") + SDL_GetError()};
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) return {nullptr, std::string("cannot create a GLES2 context: ") + SDL_GetError()};
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->vsync_ = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    w->keepsDrawable_ = keepDrawableBetweenFrames();
    w->renderer_ = std::make_unique<Renderer>();
    if (!w->renderer_->ok()) return {nullptr, "cannot start the renderer: " + w->renderer_->error()};
    return {std::shared_ptr<Window>(std::move(w)), {}};
}

Window::~Window() {
    if (window_ != nullptr && context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    --openWindows;
}

void Window::setTitle(const std::string& title) {
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

// The picture keeps its shape in a drawable of any size: a HiDPI drawable scales it whole, a
// window stretched from outside adds bars. The pointer is mapped back through the same fit
// (engine::Input).
FrameTarget Window::buildFrame() {
    SDL_GL_MakeCurrent(window_, context_);
    FrameTarget target{width_, height_, width_, height_, clear_};
    SDL_GL_GetDrawableSize(window_, &target.framebufferW, &target.framebufferH);
    const Letterbox box = fitPicture(width_, height_, target.framebufferW, target.framebufferH);
    target.drawableW = box.width;
    target.drawableH = box.height;
    target.pictureX = box.x;
    target.pictureY = target.framebufferH - box.y - box.height;
    drawList_.clear();
    if (renderList_) renderList_->drawInto(drawList_);
    return target;
}

void Window::draw(const FrameTarget& target, std::span<const ScissorBox> areas) {
    renderer_->beginFrame(target);
    renderer_->draw(drawList_, areas);
}

void Window::render() {
    draw(buildFrame());
    // Drawn outside the record (a screenshot between frames, perhaps never shown): the next
    // frame of the loop is drawn whatever it holds.
    change_.invalidate();
}

bool Window::renderIfChanged() {
    const FrameTarget target = buildFrame();
    const FrameDamage damage = change_.compare(drawList_, target);
    if (damage.kind == FrameDamage::None) return false;
    // The drawable holds the frame the record was of: every frame recorded is drawn, and a frame
    // drawn outside the record drops it.
    std::span<const ScissorBox> areas;
    if (damage.kind == FrameDamage::Area && keepsDrawable_) areas = damage.areas;
    draw(target, areas);
    return true;
}

void Window::present() { SDL_GL_SwapWindow(window_); }

int Window::drawCallsLastFrame() const { return renderer_->drawCallsLastFrame(); }

const std::vector<ScissorBox>& Window::areasDrawnLastFrame() const { return renderer_->areasLastFrame(); }

std::size_t Window::stillBatchesLastFrame() const { return renderer_->stillBatchesLastFrame(); }

std::string Window::saveScreenshot(const std::string& pngPath) const {
    // The rename at the end would put the picture in place of a device or a FIFO there.
    if (std::string refusal = refusalToReplace(pngPath); !refusal.empty()) return refusal;
    int w = 0, h = 0;
    auto px = renderer_->readPixels(w, h);
    if (px.empty()) return "nothing to save";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return std::string("cannot make the screenshot: ") + SDL_GetError();
    // Encoded in memory, then written with every write and the close checked: the image
    // library's own file writes let a full disk pass as a saved, truncated file.
    std::string png;
    SDL_RWops* out = memoryWriter(png);
    const int rc = out == nullptr ? -1 : IMG_SavePNG_RW(s, out, 1);
    SDL_FreeSurface(s);
    if (rc != 0) return "cannot encode \"" + pngPath + "\": " + IMG_GetError();
    return writeFileAtomically(posixFileSystem(), pngPath, png);
}

std::vector<std::uint8_t> Window::framePixels(int& width, int& height) const {
    return renderer_->readPixels(width, height);
}

void Window::setRenderPasses(unsigned passes) { renderer_->setPasses(passes); }

Color Window::pixel(int x, int y) const {
    int w = 0, h = 0;
    auto px = renderer_->readPixels(w, h);
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    const Letterbox box = fitPicture(width_, height_, w, h);
    const int dx = box.x + x * box.width / width_, dy = box.y + y * box.height / height_;
    if (dx < 0 || dy < 0 || dx >= w || dy >= h) return {0, 0, 0, 0};
    const std::uint8_t* p = &px[(static_cast<std::size_t>(dy) * w + dx) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

}  // namespace engine
