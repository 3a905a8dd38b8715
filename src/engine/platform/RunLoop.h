#pragma once

#include <functional>

namespace engine {

class Audio;
class FrameClock;
class Input;
class Window;

// Polls input, runs the fixed 1/60 s steps that the elapsed time is worth, draws and presents
// each frame in which something drawn changed, then destroys what was released during it. With
// vsync the swap paces the loop; without it, and in frames not presented, the loop sleeps to the
// next frame, so an idle program neither spins nor draws.
class RunLoop {
public:
    RunLoop(Window& window, Input& input, FrameClock& clock);

    void setAudio(Audio* audio) { audio_ = audio; }
    // After a frame is rendered and before it is shown, with its number from 1 (screenshots).
    void setAfterRender(std::function<void(int frame)> f) { afterRender_ = std::move(f); }
    // Stops after this many frames, each running exactly one step (headless runs, screenshots).
    void setFrameLimit(int frames) { frameLimit_ = frames; }
    // Without a frame limit, stops once this many seconds have passed; 0 runs on.
    void setTimeLimit(double seconds) { timeLimit_ = seconds; }
    void quit() { quit_ = true; }

    // Runs until the window is closed, quit() is called or a limit is reached; returns
    // the number of frames drawn. With a frame limit every frame is drawn.
    int run();

private:
    Window& window_;
    Input& input_;
    FrameClock& clock_;
    Audio* audio_ = nullptr;
    std::function<void(int)> afterRender_;
    int frameLimit_ = 0;
    double timeLimit_ = 0;
    bool quit_ = false;
};

}  // namespace engine
