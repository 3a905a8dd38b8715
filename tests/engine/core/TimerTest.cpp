/*
 * Checks in which frames a timer raises its span-end and end callbacks, for one-shot and looping
 * timers. The fixture's run helper attaches recorders, starts the timer and steps the tree, and
 * the tests compare the recorded frames.
 */
#include "engine/core/Timer.h"

#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Timer;

class TimerTest : public TreeFixture {
protected:
    // The frames in which the timer raised its span end or end callbacks.
    struct Record {
        std::vector<int> spanEnds;
        std::vector<int> ends;
    };
    Record run(Timer& timer, int frames) {
        // The callbacks stay attached to the timer after this method returns, so they share
        // ownership of the record, and the caller gets a copy.
        auto record = std::make_shared<Record>();
        timer.onSpanEnd([this, record] { record->spanEnds.push_back(frame); });
        timer.onEnd([this, record] { record->ends.push_back(frame); });
        timer.start();
        stepFrames(frames);
        return *record;
    }
};

TEST_F(TimerTest, OneShotRaisesInTheFirstFrameThatReachesItsSpan) {
    struct Case {
        double span;
        int frame;
    };
    // A span between frames rounds up: 0.51 s is 30.6 frames, so it ends in frame 31. Zero and
    // negative spans end in the first frame.
    for (const Case& c : {Case{0.5, 30}, Case{1.0 / 60, 1}, Case{0.51, 31}, Case{3.0, 180}, Case{0, 1}, Case{-1, 1}}) {
        restartClock();
        auto shared = std::make_shared<Timer>(c.span);
        Record record = run(*shared, 300);
        EXPECT_EQ(record.spanEnds, std::vector<int>{c.frame}) << c.span;
        EXPECT_EQ(record.ends, std::vector<int>{c.frame}) << c.span;
    }
}

TEST_F(TimerTest, LoopRaisesEverySpanAndNeverEnds) {
    auto timer = std::make_shared<Timer>(0.25, Timer::Mode::Loop);
    Record record = run(*timer, 61);
    EXPECT_EQ(record.spanEnds, (std::vector<int>{15, 30, 45, 60}));
    EXPECT_TRUE(record.ends.empty());
    EXPECT_TRUE(timer->isBusy());
    // Four spans use up 60 of the 61 frames, and the remaining one counts towards the next span.
    EXPECT_NEAR(timer->time(), engine::kFrameStep, 1e-9);
}

TEST_F(TimerTest, ThrottledLoopRaisesEachSpanItPassesInAFrame) {
    auto timer = std::make_shared<Timer>(engine::kFrameStep, Timer::Mode::Loop);
    timer->setThrottle(3.0);
    Record record = run(*timer, 2);
    EXPECT_EQ(record.spanEnds, (std::vector<int>{1, 1, 1, 2, 2, 2}));
}

TEST_F(TimerTest, LoopStoppedFromItsSpanEndRaisesNoMore) {
    auto timer = std::make_shared<Timer>(engine::kFrameStep, Timer::Mode::Loop);
    timer->setThrottle(3.0);
    timer->onSpanEnd([&] {
        // This callback was added before the recorder, which still notes the second span because
        // the raise in progress is completed. The third span of frame 1 is dropped.
        if (timer->spansCompleted() == 2) timer->stop();
    });
    Record record = run(*timer, 3);
    EXPECT_EQ(record.spanEnds, (std::vector<int>{1, 1}));
    EXPECT_TRUE(record.ends.empty());
}

}  // namespace
