#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The one simulation step: everything that moves in the program moves by whole steps of this.
inline constexpr double kFrameStep = 1.0 / 60.0;

// How the loop treats frames that come late. Cleared by default; start-up sets them.
struct LoopSettings {
    // Late frames may run extra steps to catch up; without it a frame runs at most one
    // step and the game slows down with a slow display instead.
    bool allowBoost = false;
    // Extra steps run only while the lag (seconds behind) is above this.
    double boostThreshold = 0.0;
    // With boost: no frame runs more steps than this, so catching up cannot spiral.
    int maxStepsPerFrame = 6;
    // A stall is forgiven: lag left over after a frame's steps is dropped instead of being
    // made up over the following frames.
    bool allowLongDelay = false;
    // Lag kept for later is never more than this, whatever the flags.
    double maxLagSeconds = 0.5;
};

LoopSettings defaultLoopSettings();

// Turns real elapsed time into whole fixed steps for the real loop, and runs steps one by
// one for tests and tools.
class FrameClock {
public:
    using StepFunction = std::function<void()>;

    // Without a step function each step advances the running action tree.
    explicit FrameClock(StepFunction onStep = {}, LoopSettings settings = defaultLoopSettings());

    void setLoopSettings(const LoopSettings& settings) { settings_ = settings; }
    const LoopSettings& loopSettings() const { return settings_; }

    // Adds real elapsed seconds and runs the whole steps they are worth under the loop
    // settings; returns how many ran.
    int advance(double realSeconds);
    // Runs `frames` steps at once, whatever the time.
    void stepFrames(int frames);

    std::uint64_t steps() const { return steps_; }
    double simulatedSeconds() const { return static_cast<double>(steps_) * kFrameStep; }
    double lag() const { return lag_; }

private:
    void runStep();

    StepFunction onStep_;
    LoopSettings settings_;
    double lag_ = 0.0;
    std::uint64_t steps_ = 0;
};

}  // namespace engine
