#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/data/Loaded.h"
#include "engine/graphics/DrawList.h"
#include "engine/math/Color.h"
#include "engine/render/FrameChange.h"

struct SDL_Window;

namespace engine {

class Renderer;
struct RenderList;

struct WindowConfig {
    std::string title = "Bramsel Lines";
    // The picture's size: the coordinates of the render list and of input.
    int width = 1024;
    int height = 768;
    bool vsync = true;
    // The window's own size when it differs (0: the picture's); the picture is letterboxed in it.
    int windowWidth = 0, windowHeight = 0;
};

// Starts the video system and the GL driver once for the process; an error text, empty on success.
const std::string& startVideo();

// The program's window with its GLES2 context. Under SDL_VIDEODRIVER=offscreen the same code
// renders headless (EGL on Mesa), and any frame can be saved as a PNG.
class Window {
public:
    static Loaded<Window> open(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The picture's size.
    int width() const { return width_; }
    int height() const { return height_; }
    // The window's own size as the system has it now (a window manager may have changed it), in
    // the units of its pointer events.
    void windowSize(int& width, int& height) const;
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    void setClearColor(const Color& c) { clear_ = c; }
    const Color& clearColor() const { return clear_; }
    void setRenderList(std::shared_ptr<const RenderList> list) { renderList_ = std::move(list); }
    const std::shared_ptr<const RenderList>& renderList() const { return renderList_; }
    bool vsync() const { return vsync_; }

    // Draws the render list into the back buffer; present() shows it.
    void render();
    // The same, only when the frame would differ from the one last shown; whether it drew.
    bool renderIfChanged();
    // The next renderIfChanged() draws (the window was uncovered or resized).
    void invalidate() { change_.invalidate(); }
    void present();
    int drawCallsLastFrame() const;
    // Where the last frame was drawn, when only where it changed, over the one before (window
    // pixels); empty when it was drawn whole.
    const std::vector<ScissorBox>& areasDrawnLastFrame() const;
    // How many first batches of the last frame came from the renderer's copy of the still ones.
    std::size_t stillBatchesLastFrame() const;
    const DrawList& lastDrawList() const { return drawList_; }

    // The frame last rendered (call before present()), to a regular file or a new one; an error
    // text, empty on success.
    std::string saveScreenshot(const std::string& pngPath) const;
    // The colour of one pixel of the picture last rendered (picture coordinates), alpha opaque.
    Color pixel(int x, int y) const;
    // The frame last rendered, the whole window with its bars, rows top first, RGBA with opaque alpha.
    std::vector<std::uint8_t> framePixels(int& width, int& height) const;
    // Which of the renderer's optional passes draw (RenderPass bits); all of them by default.
    void setRenderPasses(unsigned passes);

    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    // Makes the frame's draw list; the drawable's size comes with it.
    FrameTarget buildFrame();
    void draw(const FrameTarget& target, std::span<const ScissorBox> areas = {});

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string title_;
    int width_ = 0, height_ = 0;
    bool vsync_ = false;
    // The drawable keeps its pixels from one frame to the next, so a frame may be drawn in part.
    bool keepsDrawable_ = false;
    Color clear_{0, 0, 0, 1};
    std::shared_ptr<const RenderList> renderList_;
    DrawList drawList_;
    FrameChange change_;
};

}  // namespace engine
