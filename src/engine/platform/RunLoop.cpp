#include "engine/platform/RunLoop.h"

#include <SDL.h>

#include "engine/audio/Sound.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FrameEnd.h"
#include "engine/core/FrameRate.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace engine {

RunLoop::RunLoop(Window& window, Input& input, FrameClock& clock) : window_(window), input_(input), clock_(clock) {}

int RunLoop::run() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 began = last;
    int frame = 0;
    quit_ = false;
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                quit_ = true;
            } else {
                if (e.type == SDL_WINDOWEVENT) window_.invalidate();  // uncovered, shown, resized: draw again
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    input_.setWindowSize(e.window.data1, e.window.data2);
                input_.handle(e);
            }
        }
        if (quit_) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        int steps = 1;
        if (frameLimit_ > 0)
            clock_.stepFrames(1);
        else
            steps = clock_.advance(elapsed);
        if (audio_ != nullptr) audio_->step(steps * kFrameStep);

        // A frame in which nothing drawn changed is neither rendered nor presented: the window
        // keeps showing it. Frame-limited runs draw every frame, as their screenshots expect.
        bool drawn = true;
        if (frameLimit_ > 0)
            window_.render();
        else
            drawn = window_.renderIfChanged();
        if (drawn) {
            ++frame;
            if (afterRender_) afterRender_(frame);
            window_.present();
        }
        // Frames of the loop, drawn or kept, as the frame rate counts them.
        frameRate().frameShown(elapsed);
        endFrame();
        if (frameLimit_ > 0 && frame >= frameLimit_) break;
        if (frameLimit_ == 0 && timeLimit_ > 0 &&
            static_cast<double>(SDL_GetPerformanceCounter() - began) / static_cast<double>(freq) >= timeLimit_)
            break;

        // Paces the loop even where the swap does not wait for the display (no vsync, a virtual
        // display that accepts the swap interval and ignores it, or a frame not presented).
        if (frameLimit_ == 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            const double wait = kFrameStep - spent;
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    return frame;
}

}  // namespace engine
