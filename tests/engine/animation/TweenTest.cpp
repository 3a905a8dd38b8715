/*
 * Tests the easing curves as plain functions and then the tweens that move a value along them. A
 * Tween reaches its value only through a getter and a setter; once started, it advances when the
 * action tree is stepped, which TreeFixture does by hand. Sixty frames make one second here, so a
 * duration of 0.5 ends on frame 30. A seek heads for a fixed target, whereas a move adds its share
 * to whatever the value is at the time.
 */
#include "engine/animation/Ease.h"
#include "engine/animation/Tween.h"

#include "../core/TreeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::EaseType;
using engine::Tween;

TEST(Ease, EveryCurveAtItsEndsQuarterAndMidpoint) {
    struct Case {
        EaseType curve;
        double quarter;
        double half;
    };
    const double softHalf = std::pow(0.5, 1.5);  // 0.3536
    // The expected values follow from powers. EaseIn is 1 - (1 - t)^2, so a quarter gives 1 -
    // 0.5625 = 0.4375, and EaseOut is t^2, giving 0.0625. The sharp pair uses the power 4 and the
    // soft pair 1.5. Flat stays at 0 until t reaches 1.
    const std::vector<Case> cases = {
        {EaseType::Linear, 0.25, 0.5},
        {EaseType::Flat, 0.0, 0.0},
        {EaseType::EaseIn, 0.4375, 0.75},
        {EaseType::EaseOut, 0.0625, 0.25},
        {EaseType::SharpEaseIn, 1 - std::pow(0.75, 4), 0.9375},
        {EaseType::SharpEaseOut, std::pow(0.25, 4), 0.0625},
        {EaseType::SoftEaseIn, 1 - std::pow(0.75, 1.5), 1 - softHalf},
        {EaseType::SoftEaseOut, std::pow(0.25, 1.5), softHalf},
        {EaseType::Smooth, 0.15625, 0.5},
        {EaseType::SharpSmooth, 0.03125, 0.5},
        {EaseType::SoftSmooth, 0.5 * softHalf, 0.5},
    };
    for (const Case& c : cases) {
        const int id = static_cast<int>(c.curve);
        EXPECT_DOUBLE_EQ(engine::ease(c.curve, 0.0), 0.0) << id;
        EXPECT_DOUBLE_EQ(engine::ease(c.curve, 1.0), 1.0) << id;
        EXPECT_NEAR(engine::ease(c.curve, 0.25), c.quarter, 1e-12) << id;
        EXPECT_NEAR(engine::ease(c.curve, 0.5), c.half, 1e-12) << id;
        // Times outside 0 to 1 are clamped to the ends, so a late frame can't overshoot the
        // target.
        EXPECT_DOUBLE_EQ(engine::ease(c.curve, -1.0), 0.0) << id;
        EXPECT_DOUBLE_EQ(engine::ease(c.curve, 2.0), 1.0) << id;
        // Monotone: a curve that turned back would make props wobble.
        double last = 0.0;
        for (int i = 1; i <= 100; ++i) {
            const double v = engine::ease(c.curve, i / 100.0);
            // Equal neighbours are allowed, since Flat gives 0 for 99 steps before it jumps to 1.
            EXPECT_GE(v, last) << id << " at " << i;
            last = v;
        }
    }
}

// A value type with no more than a sum, a difference and a scaling by a number on the right, to
// show that these are enough for a Tween.
struct Point {
    double x = 0, y = 0;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
};

class TweenTest : public TreeFixture {
protected:
    double value = 0.0;
    Tween<double>::Getter get = [this] { return value; };
    Tween<double>::Setter set = [this](const double& v) { value = v; };
};

// The start value is read at start(), not at construction: from 10 to 30, half the time gives 20,
// whereas the 0 held at construction would give 15. The seek is still busy after 59 frames and
// done after 60, and later frames no longer write.
TEST_F(TweenTest, SeekStartsFromTheValueAtItsStartAndLandsOnTheTarget) {
    auto seek = Tween<double>::seek(get, set, 30.0, 1.0, EaseType::Linear);
    value = 10.0;  // changed after construction, before the start
    seek->start();
    stepFrames(30);
    EXPECT_NEAR(value, 20.0, 1e-9);
    stepFrames(29);
    EXPECT_TRUE(seek->isBusy());
    stepFrames(1);
    EXPECT_DOUBLE_EQ(value, 30.0);
    EXPECT_TRUE(seek->isDone());
    stepFrames(5);
    EXPECT_DOUBLE_EQ(value, 30.0);
}

TEST_F(TweenTest, FlatSeekHoldsTheStartUntilTheEnd) {
    value = 5.0;
    auto seek = Tween<double>::seek(get, set, 9.0, 0.5, EaseType::Flat);
    seek->start();
    stepFrames(29);
    EXPECT_DOUBLE_EQ(value, 5.0);
    stepFrames(1);
    EXPECT_DOUBLE_EQ(value, 9.0);
}

// After 30 frames the first move is complete and the second has done three quarters of its way,
// -3. The 1000 added from outside survives because a move applies differences: 100 + 10 - 4 + 1000
// = 1106.
TEST_F(TweenTest, MovesAddUpWithEachOtherAndWithOtherChanges) {
    value = 100.0;
    Tween<double>::move(get, set, 10.0, 0.5, EaseType::Smooth)->start();
    Tween<double>::move(get, set, -4.0, 1.0, EaseType::EaseIn)->start();
    stepFrames(30);
    value += 1000.0;  // someone else moves the value meanwhile
    stepFrames(30);
    EXPECT_NEAR(value, 1106.0, 1e-9);
}

// Paused frames don't count towards the duration: 24 frames ran before the pause, so 36 remain
// after it, however long it lasted.
TEST_F(TweenTest, PausedMoveFinishesWithItsRemainingTimeAfterTheResume) {
    auto move = Tween<double>::move(get, set, 1.0, 1.0, EaseType::Linear);
    move->start();
    stepFrames(24);  // 0.4 s
    move->pause();
    stepFrames(600);
    EXPECT_NEAR(value, 0.4, 1e-9);
    move->resume();
    stepFrames(35);
    EXPECT_TRUE(move->isBusy());
    stepFrames(1);
    EXPECT_FALSE(move->isBusy());
    EXPECT_NEAR(value, 1.0, 1e-9);
}

TEST_F(TweenTest, WorksForAnyValueTypeWithArithmetic) {
    Point where{1, 2};
    auto seek = Tween<Point>::seek([&] { return where; }, [&](const Point& p) { where = p; }, Point{3, -2}, 0.5,
                                   EaseType::Linear);
    seek->start();
    stepFrames(15);
    EXPECT_NEAR(where.x, 2.0, 1e-9);
    EXPECT_NEAR(where.y, 0.0, 1e-9);
    stepFrames(15);
    EXPECT_DOUBLE_EQ(where.x, 3.0);
    EXPECT_DOUBLE_EQ(where.y, -2.0);
}

// start() itself doesn't touch the value, even with no duration; the end value is written by the
// first step.
TEST_F(TweenTest, ZeroDurationSetsTheEndOnTheFirstFrame) {
    value = 1.0;
    auto seek = Tween<double>::seek(get, set, 2.0, 0.0);
    seek->start();
    EXPECT_DOUBLE_EQ(value, 1.0);
    stepFrames(1);
    EXPECT_DOUBLE_EQ(value, 2.0);
    EXPECT_TRUE(seek->isDone());
}

}  // namespace
