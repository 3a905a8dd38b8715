/*
 * Checks one-shot timers that live in the shared action tree and advance only when a test steps it
 * by hand, at 60 frames to the second. A test arms timers, steps whole frames and compares the
 * names collected in the order the callbacks ran. A pause sets the tree aside and a resume
 * restores it, so frames stepped in between do not count for timers armed before.
 */
#include "kit/KVNTimer.h"

#include "engine/core/ActionTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::KVNTimer;

class KVNTimerTest : public ::testing::Test {
protected:
    // The tree outlives a single test, so a timer left in it would fire in a later one, and the
    // callbacks made by arm hold a pointer to a fixture that is gone by then.
    void SetUp() override { engine::actionTree().clear(); }
    void TearDown() override { engine::actionTree().clear(); }

    static void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine::actionTree().step();
    }
    KVNTimer::Record arm(double seconds, const std::string& name) {
        return KVNTimer::startTimer(seconds, [this, name] { fired.push_back(name); });
    }
    std::vector<std::string> fired;
};

TEST_F(KVNTimerTest, TimeZeroCallsBackInsideTheCallAndReturnsNothing) {
    std::vector<int> args;
    const int a = 1, b = 2;
    KVNTimer::Record record = KVNTimer::startTimer(0, [&, a, b] { args = {a, b}; });
    EXPECT_EQ(args, (std::vector<int>{1, 2}));
    EXPECT_EQ(record, nullptr);
    KVNTimer::cancelTimer(record);
    EXPECT_EQ(KVNTimer::startTimer(0, nullptr), nullptr);
}

TEST_F(KVNTimerTest, FiresOnceInTheFirstFrameThatReachesTheTimeAndThenCountsAsFinished) {
    KVNTimer::Record record = arm(0.5, "t");
    EXPECT_TRUE(record->isArmed());
    // At 60 frames a second 0.5 s is 30 frames: 29 give about 0.483 s, and the next one reaches
    // the time.
    stepFrames(29);
    EXPECT_TRUE(fired.empty());
    stepFrames(1);
    EXPECT_EQ(fired, std::vector<std::string>{"t"});
    EXPECT_FALSE(record->isArmed());
    stepFrames(100);
    KVNTimer::cancelTimer(record);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(KVNTimerTest, FiresWhenTheCallerDropsItsRecord) {
    arm(0.1, "dropped");
    stepFrames(6);
    EXPECT_EQ(fired, std::vector<std::string>{"dropped"});
}

TEST_F(KVNTimerTest, CancelledTimerNeverFires) {
    KVNTimer::Record early = arm(0.5, "early");
    KVNTimer::Record twice = arm(0.5, "twice");
    stepFrames(10);
    KVNTimer::cancelTimer(early);
    KVNTimer::cancelTimer(twice);
    KVNTimer::cancelTimer(twice);
    EXPECT_FALSE(early->isArmed());
    stepFrames(100);
    EXPECT_TRUE(fired.empty());
}

TEST_F(KVNTimerTest, CallbackMayCancelAnotherDueInTheSameFrameOrItselfOrRearm) {
    // All three fall due in frame 30; the first callback cancels the second before its turn,
    // cancels its own finished record and re-arms into the same variable.
    KVNTimer::Record first, second;
    // Captured by reference, since second is armed only after this lambda is made and the callback
    // must see its record, not the null one.
    first = KVNTimer::startTimer(0.5, [&] {
        fired.push_back("first");
        KVNTimer::cancelTimer(second);
        KVNTimer::cancelTimer(first);
        first = arm(0.5, "rearmed");
    });
    second = arm(0.5, "second");
    KVNTimer::Record third = arm(0.5, "third");
    stepFrames(30);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "third"}));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isArmed());
    stepFrames(30);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "third", "rearmed"}));
}

TEST_F(KVNTimerTest, TimerArmedBeforeAPauseFiresWithItsRemainingTimeAfterTheResume) {
    KVNTimer::Record record = arm(0.5, "before");
    engine::actionTree().setAside();
    stepFrames(600);  // a 10 s pause
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(record->isArmed());
    engine::actionTree().restore();
    // No frame ran before the pause, so the full 30 frames are still due.
    stepFrames(29);
    EXPECT_TRUE(fired.empty());
    stepFrames(1);
    EXPECT_EQ(fired, std::vector<std::string>{"before"});
}

TEST_F(KVNTimerTest, TimerArmedDuringAPauseRunsThenAndIsDroppedByTheResume) {
    KVNTimer::Record outer = arm(1.0, "outer");
    stepFrames(30);
    engine::actionTree().setAside();
    KVNTimer::Record quick = arm(0.2, "quick");
    KVNTimer::Record slow = arm(2.0, "slow");
    engine::actionTree().setAside();  // pausing twice keeps the first tree
    // In these 60 frames quick is done after 12, slow uses 60 of its 120, and outer keeps the 30
    // it had left.
    stepFrames(60);
    EXPECT_EQ(fired, std::vector<std::string>{"quick"});
    engine::actionTree().restore();
    EXPECT_FALSE(slow->isArmed());
    EXPECT_TRUE(outer->isArmed());
    stepFrames(300);
    EXPECT_EQ(fired, (std::vector<std::string>{"quick", "outer"}));
}

}  // namespace
