/*
 * Keeps one process-wide record of device facts and asks SDL for the usable display area. The
 * host's window size is still recorded while injected facts hide it, and shows again once nullopt
 * is injected.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <cstring>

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

std::optional<DisplaySize> usableDisplaySize() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is initialised, so that test must come before the
    // string comparisons.
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return std::nullopt;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
    return DisplaySize{r.w, r.h};
}

}  // namespace engine
