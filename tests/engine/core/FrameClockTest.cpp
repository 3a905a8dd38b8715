/*
 * Feeds made-up frame times to the clock and checks how many fixed steps it runs for each. Time
 * that does not fill a step is carried over, and the loop settings decide how much lag is caught
 * up or dropped. A clock built without a step function drives the running tree instead.
 */
#include "engine/core/FrameClock.h"

#include "engine/core/ActionTree.h"
#include "engine/core/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::kFrameStep;
using engine::LoopSettings;

// A boost threshold of zero lets any whole step of lag trigger extra steps, so the cases depend on
// the two flags and the limits alone.
LoopSettings settings(bool boost, bool longDelay) {
    LoopSettings s = engine::defaultLoopSettings();
    s.allowBoost = boost;
    s.allowLongDelay = longDelay;
    s.boostThreshold = 0.0;
    s.maxStepsPerFrame = 4;
    s.maxLagSeconds = 0.5;
    return s;
}

TEST(FrameClock, RunsWholeStepsForRealTimeUnderTheLoopSettings) {
    struct Case {
        const char* name;
        LoopSettings settings;
        std::vector<double> frameSeconds;
        std::vector<int> steps;
    };
    const double f = kFrameStep;
    const std::vector<Case> cases = {
        {"exact frames", settings(false, false), {f, f, f}, {1, 1, 1}},
        {"fast display", settings(false, false), {f / 2, f / 2, f / 2, f / 2}, {0, 1, 0, 1}},
        {"jitter keeps the time", settings(true, true), {f * 0.9, f * 1.1, f * 0.95, f * 1.05}, {0, 2, 0, 2}},
        {"slow frames without boost", settings(false, false), {2 * f, 2 * f, 2 * f}, {1, 1, 1}},
        {"slow frames with boost", settings(true, false), {2 * f, 2 * f, 2 * f}, {2, 2, 2}},
        {"stall caught up", settings(true, false), {10 * f, 0, 0, 0}, {4, 4, 2, 0}},
        {"stall forgiven", settings(true, true), {10 * f, 0, f}, {4, 1, 1}},
        {"long stall capped", settings(true, false), {5.0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {4, 4, 4, 4, 4, 4, 4, 4, 2, 0}},
        {"no time", settings(true, true), {0, -1.0, 0}, {0, 0, 0}},
    };
    // In the jitter case 0.9 of a step runs nothing, then 0.9 + 1.1 runs two. The 5 s stall runs 4
    // steps at once and keeps 0.5 s of lag, 30 steps, so 34 run in all.
    for (const Case& c : cases) {
        int stepped = 0;
        engine::FrameClock clock([&] { ++stepped; }, c.settings);
        std::vector<int> steps;
        for (double seconds : c.frameSeconds) steps.push_back(clock.advance(seconds));
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(static_cast<std::uint64_t>(stepped), clock.steps()) << c.name;
    }
}

TEST(FrameClock, BoostThresholdHoldsBackExtraStepsForSmallLag) {
    LoopSettings s = settings(true, false);
    // After the first step of the first call one step of lag remains, below 1.5. The second call
    // leaves two, which is above it.
    s.boostThreshold = 1.5 * kFrameStep;
    engine::FrameClock clock([] {}, s);
    EXPECT_EQ(clock.advance(2 * kFrameStep), 1);  // one step behind: not worth a boost
    EXPECT_EQ(clock.advance(2 * kFrameStep), 2);  // two behind: catch up
}

TEST(FrameClock, ManualSteppingRunsTheRunningTreeByDefault) {
    // No fixture is used here, so the test empties the shared tree itself, before and after.
    engine::actionTree().clear();
    auto timer = std::make_shared<engine::Timer>(3 * kFrameStep);
    timer->start();
    engine::FrameClock clock;
    clock.stepFrames(2);
    EXPECT_FALSE(timer->isDone());
    clock.stepFrames(1);
    EXPECT_TRUE(timer->isDone());
    EXPECT_EQ(clock.steps(), 3u);
    EXPECT_DOUBLE_EQ(clock.simulatedSeconds(), 3 * kFrameStep);
    engine::actionTree().clear();
}

}  // namespace
