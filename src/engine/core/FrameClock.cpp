#include "engine/core/FrameClock.h"

#include "engine/core/ActionTree.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Real frame times jitter around the step; a lag this close to a whole step counts as one.
constexpr double kStepTolerance = 1e-6;

}  // namespace

LoopSettings defaultLoopSettings() { return LoopSettings{}; }

FrameClock::FrameClock(StepFunction onStep, LoopSettings settings)
    : onStep_(std::move(onStep)), settings_(settings) {}

void FrameClock::runStep() {
    ++steps_;
    if (onStep_) {
        onStep_();
    } else {
        actionTree().step();
    }
}

int FrameClock::advance(double realSeconds) {
    if (realSeconds > 0.0) lag_ += realSeconds;
    const int maxSteps = settings_.allowBoost ? std::max(1, settings_.maxStepsPerFrame) : 1;
    int ran = 0;
    while (ran < maxSteps && lag_ + kStepTolerance >= kFrameStep) {
        if (ran > 0 && lag_ <= settings_.boostThreshold) break;
        lag_ = std::max(0.0, lag_ - kFrameStep);
        ++ran;
        runStep();
    }
    // What a frame could not run is either forgiven or kept, never more than the cap.
    const double keep = (!settings_.allowBoost || settings_.allowLongDelay) ? kFrameStep : settings_.maxLagSeconds;
    lag_ = std::min(lag_, std::min(keep, settings_.maxLagSeconds));
    return ran;
}

void FrameClock::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) runStep();
}

}  // namespace engine
