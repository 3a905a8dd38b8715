#include "engine/platform/Device.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/Window.h"

namespace engine {
namespace {
struct State {
    std::optional<DeviceFacts> injected;
    DeviceFacts host;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

DeviceFacts deviceFacts() { return state().injected ? *state().injected : state().host; }

void setHostWindowSize(int width, int height) {
    state().host.screenWidth = width;
    state().host.screenHeight = height;
}

void injectDeviceFacts(std::optional<DeviceFacts> facts) { state().injected = std::move(facts); }

namespace {

// A window manager tells a window's frame only once the window is shown: a small probe,
// transparent where the system allows it, is shown for a moment and asked, for at most 0.1 s.
// Without a window manager there is no frame, and the probe waits that long for nothing.
WindowFrame measureWindowFrame() {
    WindowFrame frame;
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
    if (probe == nullptr) return frame;
    auto known = [&] {
        return SDL_GetWindowBordersSize(probe, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
               (frame.top > 0 || frame.left > 0 || frame.bottom > 0 || frame.right > 0);
    };
    if (!known()) {
        SDL_SetWindowOpacity(probe, 0);
        SDL_ShowWindow(probe);
        constexpr int kTries = 10;
        for (int i = 0; i < kTries && !known(); ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        SDL_HideWindow(probe);
    }
    SDL_DestroyWindow(probe);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (frame.top < 0 || frame.left < 0 || frame.bottom < 0 || frame.right < 0) frame = {};
    return frame;
}

}  // namespace

std::optional<DesktopArea> usableDesktopArea() {
    if (!startVideo().empty()) return std::nullopt;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return std::nullopt;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
    return DesktopArea{{r.w, r.h}, measureWindowFrame()};
}

}  // namespace engine
