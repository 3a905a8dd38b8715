/*
 * Plays animations on the engine's shared action tree, stepping it one frame at a time, and checks
 * in which frame commands run, how far they have moved their target, and when a run completes or
 * stops. A test builds an Animation from chained commands or from child animations, calls play,
 * then steps; the work happens inside the steps, not inside play. Sixty steps make one second, so
 * durations turn into frame counts, usually with one more frame for the step that starts the run.
 * The tree is global, so it is cleared around each test. The last test checks the delayed and
 * repeated calls of sv::Executors in the same way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "sv/display/Animation.h"
#include "sv/display/Sprite.h"
#include "sv/util/Executors.h"

namespace {

using sv::Animation;
using sv::AnimationContext;
using sv::DisplayObject;

// Linear easing makes progress proportional to the frames stepped, so the values expected midway
// can be worked out by hand.
constexpr auto kLinear = engine::EaseType::Linear;

// Steps the running tree by hand; `frame` counts the frames stepped.
class AnimationTest : public ::testing::Test {
  protected:
    // Tests that loop over cases also call this directly, to start a case on an empty tree. It
    // leaves `frame` alone, so cases that compare absolute frame numbers set it back to 0
    // themselves.
    void SetUp() override { engine::actionTree().clear(); }
    void TearDown() override {
        engine::actionTree().clear();
        engine::endFrame();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            engine::actionTree().step();
        }
    }
    // Steps until `done` holds (at most `limit` frames); the frame it first held in.
    template <class F>
    int stepUntil(F done, int limit = 2000) {
        while (!done() && limit-- > 0) step();
        // Running out of `limit` is not reported: the frame reached is returned just the same, so
        // a caller that needs the condition must check it afterwards. If `done` holds on entry, no
        // frame is stepped.
        return frame;
    }
    std::shared_ptr<DisplayObject> target() { return DisplayObject::create(); }

    // Raised before the tree steps, so callbacks running inside the first step read 1.
    int frame = 0;
};

TEST_F(AnimationTest, AnimationWithoutCommandsCompletesAtTheFirstStepOfItsRun) {
    auto a = Animation::create();
    int calls = 0, events = 0;
    a->addEventListener(sv::Event::COMPLETE, [&](sv::Event& e) {
        ++events;
        // The cast is to a reference, so an event of another type would throw std::bad_cast
        // instead of yielding null.
        EXPECT_NE(dynamic_cast<sv::AnimationEvent&>(e).context, nullptr);
    });
    a->play([&](Animation&, AnimationContext&) { ++calls; });
    a->play();  // a second play while running starts no second run
    // Even with nothing to do, the run does not complete inside play; the callback and the event
    // both wait for the first step.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(a->isRunning());
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(a->isRunning());
    step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, StopBeforeTheFirstStepEndsTheRunWithoutCallback) {
    auto t = target();
    auto a = Animation::create(t);
    bool called = false;
    a->setLoc(5, 5).play([&](Animation&, AnimationContext&) { called = true; });
    a->stop();
    step(3);
    EXPECT_FALSE(called);
    // Still 0 because setLoc only queues a command; it would have been applied in the first step,
    // and the run was stopped before that.
    EXPECT_EQ(t->getLoc().x, 0);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(AnimationTest, TimedCommandsTakeTheirOwnTheAnimationsOrTheDefaultDuration) {
    struct Case {
        const char* what;
        // An empty value here is handed on as "no duration given", which lets the next fallback
        // apply: the command's own time first, then the animation's, then one second.
        std::optional<double> animationSeconds;
        std::optional<double> commandSeconds;
        double seconds;
    };
    const Case cases[] = {
        {"animation's duration", 2.0, std::nullopt, 2.0},
        {"command's duration", 2.0, 0.5, 0.5},
        {"default duration", std::nullopt, std::nullopt, 1.0},
    };
    for (const Case& c : cases) {
        SetUp();
        frame = 0;
        auto t = target();
        t->setColor(1, 1, 1, 1);
        auto a = Animation::create(t, c.animationSeconds, kLinear);
        bool done = false;
        a->seekColor(0, 0, 0, 0, c.commandSeconds).play([&](Animation&, AnimationContext&) { done = true; });
        // Gives 120, 30 and 60 frames for the three cases. They are even, so the two halves
        // stepped below add up exactly.
        const int frames = static_cast<int>(c.seconds * 60);
        // The run's first step starts the seek; it advances from the next frame on.
        step(1 + frames / 2);
        EXPECT_NEAR(t->getColor().a, 0.5, 0.02) << c.what;
        // Stops one frame short of the end. For 2 seconds the steps are 61, then 59, so at frame
        // 120 the alpha is still 1/120, and frame 121 brings it to exactly 0.
        step(frames / 2 - 1);
        EXPECT_GT(t->getColor().a, 0) << c.what;
        step();
        EXPECT_EQ(t->getColor().a, 0) << c.what;
        stepUntil([&] { return done; });
        EXPECT_LE(frame, frames + 3) << c.what;
    }
}

TEST_F(AnimationTest, CommandsRunInOrderAndInstantOnesCostNoFrame) {
    auto t = target();
    auto a = Animation::create(t, 1.0, kLinear);
    // Collects the frame in which each callFunc ran; the gaps between entries are the lengths of
    // the commands between them.
    std::vector<int> at;
    a->setLoc(10, 0)
        .setScl(2, 2)
        .callFunc([&](Animation&) { at.push_back(frame); })
        .moveLoc(30, 0, 0, 0.5)
        .callFunc([&](Animation&) { at.push_back(frame); })
        .wait(0.25)
        .callFunc([&](Animation&) { at.push_back(frame); });
    a->play();
    step();
    // Position, scale and the first callFunc are all handled in the one step, which is why at[0]
    // is 1 below.
    EXPECT_EQ(t->getLoc().x, 10);
    EXPECT_EQ(t->getScl().x, 2);
    stepUntil([&] { return !a->isRunning(); });
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 1);
    // The move carries its own 0.5 seconds, so it takes 30 frames rather than the animation's 60;
    // the wait of 0.25 seconds then takes 15.
    EXPECT_NEAR(at[1] - at[0], 30, 1);
    EXPECT_NEAR(at[2] - at[1], 15, 1);
    // moveLoc is relative: it adds 30 to the 10 set by setLoc.
    EXPECT_NEAR(t->getLoc().x, 40, 1e-3);
}

// Moves its target by one unit along x over `sec`, so the target moves in every frame of the move.
std::shared_ptr<Animation> moving(const std::shared_ptr<DisplayObject>& t, double sec) {
    auto a = Animation::create(t, sec, kLinear);
    // No duration is passed, so the move lasts the `sec` given to the animation.
    a->moveLoc(1, 0, 0);
    return a;
}

// A run played between frames begins at its first step (frame 1) and then takes exactly the time of
// its commands: no idle frame between commands, none for entering or leaving a group.
TEST_F(AnimationTest, RunsTakeTheFramesOfTheirCommandsHoweverTheyNest) {
    using Build = std::function<std::shared_ptr<Animation>(const std::shared_ptr<DisplayObject>&)>;
    struct Case {
        const char* what;
        Build build;
        int frames;  // of updates, from frame 2
        int idle;    // of them with nothing moving (waits)
    };
    const auto group = [](bool parallel, std::vector<std::shared_ptr<Animation>> children) {
        // The group has no target or duration of its own; its children bring theirs.
        auto a = Animation::create();
        if (parallel) {
            a->parallel(std::move(children));
        } else {
            a->sequence(std::move(children));
        }
        return a;
    };
    const Case cases[] = {
        {"one timed command", [](auto t) { return moving(t, 0.4); }, 24, 0},
        {"timed commands in a row",
         [](auto t) {
             // Two moves of 0.4 seconds and one of 0.2 make 24 + 24 + 12 = 60 frames. The scale
             // and the call between them must add none.
             auto a = Animation::create(t, 0.4, kLinear);
             a->moveLoc(1, 0, 0).setScl(2, 2).callFunc([](Animation&) {}).moveLoc(1, 0, 0);
             a->moveLoc(1, 0, 0, 0.2);
             return a;
         },
         60, 0},
        {"a wait, then a move",
         [](auto t) {
             // The wait gives 15 idle frames and the move 30 moving ones, 45 in all.
             auto a = Animation::create(t, 0.5, kLinear);
             a->wait(0.25).moveLoc(1, 0, 0);
             return a;
         },
         45, 15},
        {"parallel ends with its longest child",
         [&](auto t) { return group(true, {moving(t, 0.4), moving(t, 0.8)}); }, 48, 0},
        {"sequence of children", [&](auto t) { return group(false, {moving(t, 0.4), moving(t, 0.4)}); }, 48,
         0},
        {"children of instant commands cost no frame",
         [&](auto t) {
             // Sets the scale and not the position, because the loop below counts changes of x as
             // movement; these children must neither move the target nor use up a frame.
             auto instant = [&] {
                 auto a = Animation::create(t);
                 a->setScl(1, 1);
                 return a;
             };
             return group(false,
                          {instant(), moving(t, 0.4), instant(), group(true, {instant()}), moving(t, 0.4)});
         },
         48, 0},
        {"nested groups, then a command of the outer run",
         [&](auto t) {
             // The parallel group lasts as long as its 0.4 second child, 24 frames. The sequence
             // takes 6 + 18 = 24 and the final move 12, so 60 together.
             auto a = Animation::create(t, 0.2, kLinear);
             a->sequence({group(true, {moving(t, 0.4), moving(t, 0.2)}),
                          group(false, {moving(t, 0.1), group(false, {moving(t, 0.3)})})})
                 .moveLoc(1, 0, 0);
             return a;
         },
         60, 0},
        {"throttle 2 through nested groups",
         [&](auto t) {
             // Two moves of 0.4 seconds would take 48 frames; the throttle set on the outer group
             // halves that to 24, including for the child inside the inner group.
             auto a = group(false, {moving(t, 0.4), group(true, {moving(t, 0.4)})});
             a->setThrottle(2);
             return a;
         },
         24, 0},
        {"loop plays back to back",
         [](auto t) {
             // Three plays of 6 frames each, with no frame lost between one play and the next.
             auto a = Animation::create();
             a->loop(3, moving(t, 0.1));
             return a;
         },
         18, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        frame = 0;
        auto t = target();
        auto a = c.build(t);
        int completedAt = -1, eventAt = -1, moved = 0, lastMoved = -1;
        a->addEventListener(sv::Event::COMPLETE, [&](sv::Event&) { eventAt = frame; });
        a->play([&](Animation&, AnimationContext&) { completedAt = frame; });
        // Goes on for six frames after the expected completion, so that a late completion or a
        // target that keeps moving is noticed.
        while (frame < 2 + c.frames + 5) {
            const double x = t->getLoc().x;
            step();
            if (t->getLoc().x != x) {
                ++moved;
                lastMoved = frame;
            }
        }
        // The first step starts the run and the updates follow: 24 frames of updates complete in
        // frame 25.
        EXPECT_EQ(completedAt, 1 + c.frames);
        EXPECT_EQ(eventAt, completedAt);
        // The last movement and the completion fall in the same step, so there is no idle frame at
        // the end.
        EXPECT_EQ(lastMoved, completedAt);
        // Counting the frames with movement finds a gap in the middle of a run, which the
        // completion frame alone would not locate.
        EXPECT_EQ(moved, c.frames - c.idle);
    }
}

TEST_F(AnimationTest, ParallelWaitsForItsLongestChildAndStopEndsItWithoutCompletion) {
    for (bool stopHalfway : {false, true}) {
        SetUp();
        frame = 0;
        auto t1 = target(), t2 = target();
        auto shortOne = Animation::create(t1, 1.0, kLinear);
        shortOne->moveLoc(100, 0, 0);
        auto longOne = Animation::create(t2, 2.0, kLinear);
        longOne->moveLoc(100, 0, 0);
        auto group = Animation::create();
        bool done = false;
        group->parallel({shortOne, longOne}).play([&](Animation&, AnimationContext&) { done = true; });
        if (stopHalfway) {
            // At 1.5 seconds the one-second child is over and the two-second child is still
            // moving, so stop has exactly one child left to end.
            step(90);
            EXPECT_FALSE(shortOne->isRunning());
            EXPECT_TRUE(longOne->isRunning());
            const double x = t2->getLoc().x;
            group->stop();
            EXPECT_FALSE(longOne->isRunning());
            // The long child had about 30 frames to go. Stepping far beyond that shows that
            // neither its movement nor the group's completion comes later.
            step(200);
            EXPECT_FALSE(done);
            EXPECT_EQ(t2->getLoc().x, x);
        } else {
            stepUntil([&] { return done; });
            EXPECT_NEAR(frame, 120, 4);
            EXPECT_NEAR(t1->getLoc().x, 100, 1e-3);
            EXPECT_NEAR(t2->getLoc().x, 100, 1e-3);
        }
    }
}

TEST_F(AnimationTest, SequencePlaysEachChildAfterThePreviousAndStopStartsNoLaterOne) {
    auto t = target();
    std::vector<std::shared_ptr<Animation>> children;
    // -1 marks a child that has not started.
    std::vector<int> started(3, -1);
    for (int i = 0; i < 3; ++i) {
        auto child = Animation::create(t, 0.5, kLinear);
        // `i` is captured by value because the call happens after this loop has ended; the
        // callFunc stands before the move, so it records the frame in which the child starts.
        child->callFunc([&started, i, this](Animation&) { started[i] = frame; }).moveLoc(10, 0, 0);
        children.push_back(child);
    }
    auto s = Animation::create();
    s->sequence(children).play();
    stepUntil([&] { return started[1] >= 0; });
    EXPECT_GE(started[1] - started[0], 30);
    EXPECT_TRUE(children[1]->isRunning());
    EXPECT_FALSE(children[0]->isRunning());
    step(5);
    s->stop();
    EXPECT_FALSE(children[1]->isRunning());
    step(200);
    EXPECT_EQ(started[2], -1);
    // The first child moved the target by 10 and the second was stopped a few frames into its own
    // 10. Reaching 20 would mean that the second had finished.
    EXPECT_LT(t->getLoc().x, 20);
}

TEST_F(AnimationTest, AChildThatStopsOrReleasesItsGroupAtOnceLetsNoLaterChildStart) {
    for (bool parallel : {true, false}) {
        for (bool release : {false, true}) {
            SCOPED_TRACE(std::string(parallel ? "parallel" : "sequence") + (release ? " release" : " stop"));
            SetUp();
            auto group = Animation::create();
            auto first = Animation::create();
            // Runs while the group is in the middle of its own step, so the group must notice that
            // it was ended before it goes on to the next child. The lambda holds the group by
            // reference and so does not own it.
            first->callFunc([&](Animation&) {
                if (release) {
                    group->release();
                } else {
                    group->stop();
                }
            });
            bool laterStarted = false;
            auto later = Animation::create();
            later->callFunc([&](Animation&) { laterStarted = true; });
            bool done = false;
            if (parallel) {
                group->parallel({first, later});
            } else {
                group->sequence({first, later});
            }
            group->play([&](Animation&, AnimationContext&) { done = true; });
            step(3);
            EXPECT_FALSE(laterStarted);
            EXPECT_FALSE(done);
            EXPECT_FALSE(group->isRunning());
        }
    }
}

TEST_F(AnimationTest, PauseMidMoveKeepsItsProgressAndTheNextCommandWaits) {
    auto t = target();
    auto a = Animation::create(t, 1.0, kLinear);
    int nextAt = -1;
    a->moveLoc(100, 0, 0).callFunc([&](Animation&) { nextAt = frame; }).play();
    // The first step starts the move and 24 of its 60 frames follow, which gives 100 * 24 / 60 =
    // 40.
    step(1 + 24);  // 0.4 s of the move
    EXPECT_NEAR(t->getLoc().x, 40, 0.01);
    a->pause();
    EXPECT_TRUE(a->isPaused());
    step(600);
    EXPECT_NEAR(t->getLoc().x, 40, 0.01);
    const int resumedAt = frame;
    a->play();  // play on a paused animation resumes it
    EXPECT_FALSE(a->isPaused());
    // The 36 frames that were left when it paused: 24 + 36 = 60. The 600 frames stepped during the
    // pause count for nothing.
    step(36);
    EXPECT_NEAR(t->getLoc().x, 100, 1e-3);
    stepUntil([&] { return nextAt >= 0; });
    EXPECT_NEAR(nextAt - resumedAt, 36, 2);
}

TEST_F(AnimationTest, SettingTheTreeAsideFreezesARunningAnimation) {
    auto t = target();
    auto a = Animation::create(t, 1.0, kLinear);
    bool done = false;
    a->moveLoc(100, 0, 0).play([&](Animation&, AnimationContext&) { done = true; });
    step(1 + 30);
    // After this the steps no longer reach the animation above, while an animation played from
    // here on runs as usual.
    engine::actionTree().setAside();
    auto duringPause = Animation::create(target(), 0.1);
    bool pauseWorkDone = false;
    duringPause->play([&](Animation&, AnimationContext&) { pauseWorkDone = true; });
    step(300);
    EXPECT_TRUE(pauseWorkDone);
    EXPECT_NEAR(t->getLoc().x, 50, 0.01);
    EXPECT_FALSE(done);
    engine::actionTree().restore();
    // The move had 30 of its 60 frames behind it, so 29 more leave it one frame short, and the
    // single step after them ends it. The 300 frames in between must not be made up for.
    step(29);
    EXPECT_LT(t->getLoc().x, 100);
    step();
    EXPECT_NEAR(t->getLoc().x, 100, 1e-3);
    stepUntil([&] { return done; }, 5);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, AutoReleaseFreesAfterTheFirstCompletedRunOnly) {
    auto t = target();
    auto a = Animation::create(t, 0.1);
    a->autoRelease().setLoc(1, 1).wait(0.1);
    std::weak_ptr<Animation> weak = a;
    bool called = false, evented = false;
    a->addEventListener(sv::Event::COMPLETE, [&](sv::Event&) { evented = true; });
    a->play([&](Animation& self, AnimationContext&) {
        called = true;
        // The release comes after the callback, so the callback can still use the animation it is
        // given.
        EXPECT_FALSE(self.isReleased());
    });
    a.reset();  // the run keeps it alive
    stepUntil([&] { return called; });
    EXPECT_TRUE(evented);
    // The callback ran in the previous step; one more step is enough for the tree to let go of the
    // animation, which has no other owner since the reset above.
    step();
    EXPECT_TRUE(weak.expired());

    // A stopped run is not released.
    auto b = Animation::create(t, 0.1);
    b->autoRelease().wait(0.5).play();
    step(3);
    b->stop();
    EXPECT_FALSE(b->isReleased());
}

TEST_F(AnimationTest, ThrottleOfTwoHalvesTimedCommandsInsideGroupsToo) {
    auto t = target();
    auto child = Animation::create(t, 1.0, kLinear);
    child->moveLoc(100, 0, 0);
    auto a = Animation::create();
    bool done = false;
    a->sequence({child});
    // Set on the group alone, after the child was added; the child has no throttle of its own, yet
    // its 60 frames shrink to about 30.
    a->setThrottle(2);
    a->play([&](Animation&, AnimationContext&) { done = true; });
    stepUntil([&] { return done; });
    EXPECT_NEAR(frame, 30, 4);
    EXPECT_NEAR(t->getLoc().x, 100, 1e-3);
}

TEST_F(AnimationTest, FadesSetTheirFirstColourWhenTheirTurnComes) {
    auto t = target();
    t->setColor(0.3, 0.3, 0.3, 0.3);
    auto a = Animation::create(t);
    a->wait(0.5).fadeInAlpha(1, 0.8, 0.2, 0, 1, kLinear).play();
    // Still inside the 30 frames of the wait, so the fade must not have touched the colour yet.
    step(10);
    EXPECT_FLOAT_EQ(t->getColor().r, 0.3f);
    // Green is set and not faded, so it can be compared exactly; the frame in which it becomes 0.8
    // is the one in which the fade starts, with alpha at 0.
    stepUntil([&] { return t->getColor().g == 0.8f; });
    EXPECT_FLOAT_EQ(t->getColor().a, 0);
    step(31);
    EXPECT_NEAR(t->getColor().a, 0.5, 0.02);
    EXPECT_FLOAT_EQ(t->getColor().b, 0.2f);
}

// One attribute of the target changes; the others stay. The first frame starts the command,
// which then advances linearly over one second: halfway at frame 31, at its end by frame 61.
TEST_F(AnimationTest, AttributeCommandsChangeOneComponentOnly) {
    using Attr = DisplayObject::Attribute;
    using Build = std::function<void(Animation&)>;
    struct Case {
        const char* what;
        Attr attribute;
        double start;
        Build build;
        double half, end;
    };
    // Moves add to the start value and seeks go to the given one. RotZ goes from 10 by 90 to 100,
    // passing 10 + 45 = 55; Priority goes from 3 by 10 to 13, passing 8; Index goes from 1 to 5,
    // passing 3. The set commands show their final value at the halfway check already.
    const Case cases[] = {
        {"set", Attr::LocY, 0, [](Animation& a) { a.setAttr(Attr::LocY, 7); }, 7, 7},
        {"seek", Attr::Alpha, 1, [](Animation& a) { a.seekAttr(Attr::Alpha, 0); }, 0.5, 0},
        {"move", Attr::RotZ, 10, [](Animation& a) { a.moveAttr(Attr::RotZ, 90); }, 55, 100},
        {"move of a whole number", Attr::Priority, 3, [](Animation& a) { a.moveAttr(Attr::Priority, 10); }, 8,
         13},
        {"seek of the deck index", Attr::Index, 1, [](Animation& a) { a.seekAttr(Attr::Index, 5); }, 3, 5},
        {"visibility", Attr::Visible, 1, [](Animation& a) { a.setAttr(Attr::Visible, 0); }, 0, 0},
    };
    for (const Case& c : cases) {
        auto t = target();
        t->setLoc(1, 2, 3);
        // Must follow setLoc, because in the LocY case it replaces the y of 2 with the start
        // value.
        t->setAttr(c.attribute, c.start);
        auto a = Animation::create(t, 1.0, kLinear);
        c.build(*a);
        a->play();
        step(31);
        EXPECT_NEAR(t->getAttr(c.attribute), c.half, 0.02) << c.what;
        step(30);
        EXPECT_NEAR(t->getAttr(c.attribute), c.end, 1e-4) << c.what;
        if (c.attribute != Attr::LocY) {
            EXPECT_EQ(t->getLoc().y, 2) << c.what;
        }
        EXPECT_EQ(t->getLoc().x, 1) << c.what;
    }
    // Moves of one attribute add up with other changes made meanwhile.
    auto t = target();
    auto a = Animation::create(t, 1.0, kLinear);
    a->moveAttr(Attr::LocX, 10).play();
    step(31);
    // Halfway, x is 5 and this puts it at 105. The move adds its remaining 5 and ends at 110; a
    // move that wrote absolute positions would end at 10.
    t->setLoc(t->getLoc().x + 100, 0);
    step(30);
    EXPECT_NEAR(t->getLoc().x, 110, 1e-3);
}

TEST_F(AnimationTest, ATimedCommandWithoutTargetsEndsAtOnceAndAGoneTargetIsLeftOut) {
    auto a = Animation::create();
    bool done = false;
    // With a target this would take 5 seconds, or 300 frames; without one the command has nothing
    // to wait for, and two steps are enough.
    a->moveLoc(10, 0, 0, 5).play([&](Animation&, AnimationContext&) { done = true; });
    step(2);
    EXPECT_TRUE(done);

    auto t = target();
    auto b = Animation::create(t, 0.5);
    done = false;
    b->moveLoc(10, 0, 0).play([&](Animation&, AnimationContext&) { done = true; });
    step(5);
    // Drops the test's reference in the middle of the move. The run must still complete instead of
    // waiting for a target that is gone.
    t.reset();
    stepUntil([&] { return done; }, 100);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, LoopPlaysMaxCountTimesOrUntilStopped) {
    for (int maxCount : {3, 0}) {
        SetUp();
        int plays = 0;
        auto body = Animation::create(target(), 0.1);
        // One play lasts about 6 frames, so 300 frames are ample for three plays and give far more
        // than ten when the loop has no end. A count of 0 means no end.
        body->callFunc([&](Animation&) { ++plays; }).wait(0.1);
        auto a = Animation::create();
        bool done = false;
        a->loop(maxCount, body).play([&](Animation&, AnimationContext&) { done = true; });
        step(300);
        if (maxCount > 0) {
            EXPECT_TRUE(done);
            EXPECT_EQ(plays, maxCount);
        } else {
            EXPECT_FALSE(done);
            EXPECT_GT(plays, 10);
            a->stop();
            const int before = plays;
            step(60);
            EXPECT_EQ(plays, before);
        }
    }

    // A loop of instant commands plays once a frame and never holds the frame.
    SetUp();
    int instantPlays = 0;
    auto instant = Animation::create();
    instant->callFunc([&](Animation&) { ++instantPlays; });
    auto endless = Animation::create();
    endless->loop(0, instant).play();
    step(10);
    // The body takes no time, so replaying it within the same step would never finish; ten steps
    // give exactly ten plays.
    EXPECT_EQ(instantPlays, 10);
    endless->stop();
}

TEST_F(AnimationTest, FrameIndexesStepThroughTheirListOnceOrInALoop) {
    for (bool looping : {false, true}) {
        SetUp();
        auto t = target();
        auto a = Animation::create(t, 0.1);
        bool done = false;
        std::vector<int> seen;
        a->moveIndex({4, 5, 6}, std::nullopt, looping).play([&](Animation&, AnimationContext&) {
            done = true;
        });
        for (int f = 0; f < 60; ++f) {
            step();
            // Records an index only when it changes, so an image held for several frames appears
            // once. The first entry is taken after the first step, which must already show 4.
            if (seen.empty() || seen.back() != t->getIndex()) seen.push_back(t->getIndex());
            if (!looping && f == 5) {
                EXPECT_FALSE(done);
            }
        }
        // Holds for the looping case too: there the run completes although the images keep
        // changing.
        EXPECT_TRUE(done);
        if (looping) {
            EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 7),
                      (std::vector<int>{4, 5, 6, 4, 5, 6, 4}));
            // The run is over, the frames go on until the animation is released or gone.
            a.reset();
            const int shown = t->getIndex();
            step(30);
            EXPECT_EQ(t->getIndex(), shown);
        } else {
            EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
        }
    }
}

TEST_F(AnimationTest, StopFromItsOwnCallFuncEndsTheRun) {
    auto t = target();
    auto a = Animation::create(t);
    bool done = false;
    a->callFunc([](Animation& self) { self.stop(); }).setLoc(9, 9).play([&](Animation&, AnimationContext&) {
        done = true;
    });
    step(5);
    EXPECT_FALSE(done);
    EXPECT_EQ(t->getLoc().x, 0);
    // Playing again starts from the first command, which stops the run once more, so this callback
    // is not reached either.
    a->play([&](Animation&, AnimationContext&) { done = true; });
    step(5);
    EXPECT_FALSE(done);
}

TEST_F(AnimationTest, ExecutorsCallLaterByFramesTimeAndInALoop) {
    std::vector<int> later;
    sv::Executors::callLaterFrame(3, [&] { later.push_back(frame); });
    sv::Executors::callLater([&] { later.push_back(frame); });
    int loops = 0;
    std::vector<int> loopFrames;
    sv::Executors::callLoop([&] {
        loopFrames.push_back(frame);
        return ++loops == 5;
    });
    int timed = -1;
    sv::Executors::callLaterTime(0.5, [&] { timed = frame; });
    step(60);
    // callLater comes first, in frame 1, although it was registered second. callLaterFrame(3) lets
    // three frames pass and calls in the fourth.
    EXPECT_EQ(later, (std::vector<int>{1, 4}));
    // Returning true ends the loop: the fifth call does so, and the remaining 55 frames add no
    // entry.
    EXPECT_EQ(loopFrames, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(timed, 30);

    // A stopped task never calls.
    bool called = false;
    // Left alone, it would call in the third frame, well within the five stepped here.
    sv::Executors::callLaterFrame(2, [&] { called = true; })->stop();
    step(5);
    EXPECT_FALSE(called);
}

}  // namespace
