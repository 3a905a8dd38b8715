/*
 * Checks the running tree that steps actions: start order, stopping, pausing, throttling, nesting,
 * and swapping the whole tree for a fresh one. Probes count the advances they get and timers log
 * their ends, while the tests step the shared tree by hand through the fixture. Actions are
 * stepped in the order they were started, and many expectations rest on that order. The tree keeps
 * started actions alive, so a test may hold just a weak pointer to one.
 */
#include "engine/core/ActionTree.h"
#include "engine/core/Timer.h"

#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Action;
using engine::Timer;

// Counts its advances and the time they carried; ends after `life` advances (never at -1).
class Probe : public Action {
public:
    explicit Probe(int life = -1) : life_(life) {}
    int advances = 0;
    double seconds = 0.0;

protected:
    bool advance(double s) override {
        ++advances;
        seconds += s;
        // Returning true says that the action's own work is over. A life of 1 therefore ends the
        // probe on its first advance.
        return life_ >= 0 && advances >= life_;
    }

private:
    int life_;
};

// The callback keeps a reference to the log, so the log must outlive every frame in which the
// timer can still end. The name is copied into it.
std::shared_ptr<Timer> startedTimer(double span, std::vector<std::string>& log, std::string name) {
    auto timer = std::make_shared<Timer>(span);
    timer->onEnd([&log, name] { log.push_back(name); });
    timer->start();
    return timer;
}

using ActionTreeTest = TreeFixture;

TEST_F(ActionTreeTest, ActionStartedDuringAFrameFirstAdvancesOnTheNext) {
    auto early = std::make_shared<Probe>();
    auto late = std::make_shared<Probe>();
    auto starter = std::make_shared<Timer>(engine::kFrameStep);
    // The span is a single frame, so this callback runs inside the first step and starts the late
    // probe while the tree is being walked.
    starter->onSpanEnd([&] { late->start(); });
    starter->start();
    early->start();
    stepFrames(1);
    EXPECT_EQ(early->advances, 1);
    EXPECT_EQ(late->advances, 0);
    EXPECT_TRUE(late->isBusy());
    stepFrames(2);
    EXPECT_EQ(early->advances, 3);
    // Three frames were stepped, but the late probe missed the one it was started in.
    EXPECT_EQ(late->advances, 2);
    EXPECT_DOUBLE_EQ(late->seconds, 2 * engine::kFrameStep);
}

TEST_F(ActionTreeTest, StoppingFromACallbackDuringAFrameIsSafeAndImmediate) {
    // The first timer stops itself, its follower and an earlier sibling, and starts a new
    // one, all inside one end callback: nothing stopped may advance or end afterwards.
    std::vector<std::string> log;
    auto before = std::make_shared<Probe>();
    auto first = std::make_shared<Timer>(engine::kFrameStep);
    // A weak pointer lets the test see when the tree lets go of the follower without keeping it
    // alive itself.
    std::weak_ptr<Timer> follower;
    auto replacement = std::make_shared<Probe>(1);
    first->onSpanEnd([&] {
        first->stop();
        if (auto f = follower.lock()) f->stop();
        before->stop();
        replacement->start();
    });
    first->onEnd([&] { log.push_back("first"); });
    before->start();
    // The start order matters: before is stepped ahead of first and so gets one advance, while
    // follower comes after it and must get none.
    first->start();
    follower = startedTimer(engine::kFrameStep, log, "follower");  // only the tree holds it
    first->onSpanEnd([&] { EXPECT_FALSE(follower.expired()); });  // kept until the frame is over
    stepFrames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(before->advances, 1);
    EXPECT_FALSE(before->isBusy());
    EXPECT_FALSE(first->isBusy());
    EXPECT_FALSE(first->isDone());
    EXPECT_TRUE(replacement->isDone());
    // Started in frame 1, the replacement advances first in frame 2 and ends there, so the third
    // frame adds nothing.
    EXPECT_EQ(replacement->advances, 1);
    EXPECT_TRUE(follower.expired());
}

TEST_F(ActionTreeTest, EndCallbacksRunOnceOnEndAndNeverOnStopOrWhenDisconnected) {
    std::vector<std::string> log;
    auto ends = startedTimer(0.1, log, "ends");
    auto stopped = startedTimer(0.1, log, "stopped");
    auto cancelled = std::make_shared<Timer>(0.1);
    engine::Connection connection = cancelled->onEnd([&] { log.push_back("cancelled"); });
    cancelled->start();
    stepFrames(1);
    stopped->stop();
    // Disconnecting removes just the callback. The timer itself runs on and still becomes done,
    // unlike the stopped one.
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
    // A span of 0.1 is 6 frames, so 20 more leave ample room for a wrong second call to show up.
    stepFrames(20);
    EXPECT_EQ(log, std::vector<std::string>{"ends"});
    EXPECT_TRUE(ends->isDone());
    EXPECT_TRUE(cancelled->isDone());
    EXPECT_FALSE(stopped->isDone());
    EXPECT_FALSE(stopped->isBusy());
}

TEST_F(ActionTreeTest, AnActionCanBeRestartedFromItsOwnEndCallback) {
    int ends = 0;
    auto timer = std::make_shared<Timer>(3 * engine::kFrameStep);
    timer->onEnd([&] {
        // The timer is already over when its end callback runs, so it can start again at once. The
        // new run first advances in the next frame, which puts the ends exactly three frames
        // apart: 3, 6 and 9.
        if (++ends < 3) timer->start();
    });
    timer->start();
    std::vector<int> endsByFrame;
    for (int frame = 0; frame < 10; ++frame) {
        stepFrames(1);
        endsByFrame.push_back(ends);
    }
    EXPECT_EQ(endsByFrame, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3}));
}

TEST_F(ActionTreeTest, PauseFreezesAnActionWithItsChildrenAndResumeGoesOn) {
    auto parent = std::make_shared<Probe>();
    auto child = std::make_shared<Probe>();
    parent->start();
    child->start(*parent);
    stepFrames(2);
    parent->pause();
    stepFrames(5);
    EXPECT_TRUE(parent->isBusy());
    EXPECT_TRUE(parent->isPaused());
    parent->resume();
    stepFrames(1);
    // Two advances before the pause and one after it. The five paused frames are neither counted
    // nor made up for later.
    EXPECT_EQ(parent->advances, 3);
    EXPECT_EQ(child->advances, 3);
}

TEST_F(ActionTreeTest, ThrottleScalesTheTimeOfAnActionAndEverythingUnderIt) {
    struct Case {
        double parentThrottle;
        double timerThrottle;
        int framesToEnd;
    };
    for (const Case& c : {Case{1, 1, 60}, Case{1, 2, 30}, Case{2, 1, 30}, Case{2, 2, 15}, Case{0.5, 1, 120}}) {
        // Each case leaves an endless parent probe running, so the tree is emptied before the next
        // one.
        engine::actionTree().clear();
        auto parent = std::make_shared<Probe>();
        parent->setThrottle(c.parentThrottle);
        parent->start();
        auto timer = std::make_shared<Timer>(1.0);
        timer->setThrottle(c.timerThrottle);
        timer->start(*parent);
        int frames = 0;
        // The limit keeps a timer that never ends from hanging the test.
        while (timer->isBusy() && frames < 1000) {
            stepFrames(1);
            ++frames;
        }
        // Throttles multiply down the tree: with 2 on the parent and 2 on the timer, each frame
        // carries 4/60 s, so 1.0 s takes 15 frames.
        EXPECT_EQ(frames, c.framesToEnd) << c.parentThrottle << " x " << c.timerThrottle;
    }
}

TEST_F(ActionTreeTest, ParentEndsWhenItsOwnWorkAndAllChildrenAreOver) {
    std::vector<std::string> log;
    auto parent = std::make_shared<Timer>(10 * engine::kFrameStep);
    parent->onEnd([&] { log.push_back("parent"); });
    parent->start();
    auto child = std::make_shared<Timer>(20 * engine::kFrameStep);
    child->onEnd([&] { log.push_back("child"); });
    child->start(*parent);
    // The parent's own span was over at frame 10, yet it stays open because its child still runs.
    stepFrames(19);
    EXPECT_TRUE(log.empty());
    stepFrames(1);
    // Both end in frame 20, the child first, so a parent's end callback can rely on its children
    // being over.
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(ActionTreeTest, StoppingAParentStopsEverythingUnderItSilently) {
    std::vector<std::string> log;
    auto parent = std::make_shared<Probe>();
    parent->start();
    auto child = std::make_shared<Timer>(0.1);
    child->onEnd([&] { log.push_back("child"); });
    child->start(*parent);
    auto grandchild = std::make_shared<Probe>();
    grandchild->start(*child);
    stepFrames(1);
    // The stop reaches the grandchild through the child, although neither was stopped directly.
    // The child was 5 frames short of its end.
    parent->stop();
    stepFrames(10);
    EXPECT_FALSE(child->isBusy());
    EXPECT_FALSE(grandchild->isBusy());
    EXPECT_EQ(grandchild->advances, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionTreeTest, SetAsideFreezesTheTreeAndRestoreDropsTheFreshOne) {
    std::vector<std::string> log;
    auto before = startedTimer(0.5, log, "before");
    stepFrames(10);
    engine::actionTree().setAside();
    auto during = startedTimer(0.1, log, "during");
    // At 1200 frames this timer cannot finish within the 600 stepped below, so it is still running
    // when the restore drops it.
    auto unfinished = startedTimer(20.0, log, "unfinished");
    engine::actionTree().setAside();  // a second set-aside keeps the first tree
    stepFrames(600);
    EXPECT_EQ(log, std::vector<std::string>{"during"});
    EXPECT_TRUE(before->isBusy());
    // Time stood still at the 10 frames reached before the set-aside.
    EXPECT_NEAR(before->time(), 10 * engine::kFrameStep, 1e-9);
    engine::actionTree().restore();
    EXPECT_FALSE(unfinished->isBusy());
    // The restored timer needs 30 frames and has 10, so it is one short after 19 more.
    stepFrames(19);
    EXPECT_EQ(log, std::vector<std::string>{"during"});
    stepFrames(1);
    engine::actionTree().restore();  // nothing set aside: changes nothing
    stepFrames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"during", "before"}));
}

TEST_F(ActionTreeTest, SwappingTheTreeDuringAFrameSkipsTheRestOfThatFrame) {
    auto pauser = std::make_shared<Timer>(engine::kFrameStep);
    pauser->onSpanEnd([] { engine::actionTree().setAside(); });
    pauser->start();
    auto later = std::make_shared<Probe>();
    later->start();
    stepFrames(3);
    // The swap comes before later gets its turn in frame 1. Frames 2 and 3 step the fresh tree,
    // which does not hold it.
    EXPECT_EQ(later->advances, 0);
    engine::actionTree().restore();
    stepFrames(1);
    EXPECT_EQ(later->advances, 1);
}

TEST_F(ActionTreeTest, ClearDropsEverythingWithoutCallbacks) {
    std::vector<std::string> log;
    auto running = startedTimer(0.1, log, "running");
    engine::actionTree().setAside();
    auto fresh = startedTimer(0.1, log, "fresh");
    // One timer sits in the tree set aside and one in the fresh tree, so the clear has to reach
    // both.
    engine::actionTree().clear();
    EXPECT_FALSE(engine::actionTree().hasSetAside());
    EXPECT_FALSE(running->isBusy());
    EXPECT_FALSE(fresh->isBusy());
    stepFrames(20);
    EXPECT_TRUE(log.empty());
}

}  // namespace
