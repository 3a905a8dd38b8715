/*
 * Pins the results of the sv::math helpers for literal inputs, including an empty list, a zero
 * vector and a clamp range whose ends are swapped.
 */
#include "sv/lang/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

namespace math = sv::math;

struct Point {
    double x;
    double y;
};

TEST(Math, DistanceAndClamp) {
    EXPECT_DOUBLE_EQ(math::distance(3, 4), 5);
    EXPECT_DOUBLE_EQ(math::distance(1, 1, 4, 5), 5);
    struct Case {
        double v, min, max, result;
    };
    // In the last row min lies above max: 2 clamped between 4 and 1 gives 4, so min wins.
    const Case cases[] = {{7, 0, 5, 5}, {-1, 0, 5, 0}, {3, 0, 5, 3}, {5, 0, 5, 5}, {2, 4, 1, 4}};
    for (const Case& c : cases) EXPECT_EQ(math::clamp(c.v, c.min, c.max), c.result) << c.v;
}

TEST(Math, MeansSumsAndUnitVectors) {
    EXPECT_DOUBLE_EQ(math::average({1, 2, 6}), 3);
    EXPECT_TRUE(std::isnan(math::average({})));
    EXPECT_DOUBLE_EQ(math::sum({1.5, 2.5}), 4);
    EXPECT_EQ(math::sum({}), 0);
    const auto [ux, uy] = math::normalize(3, -4);
    EXPECT_DOUBLE_EQ(ux, 0.6);
    EXPECT_DOUBLE_EQ(uy, -0.8);
    const auto [zx, zy] = math::normalize(0, 0);
    // NaN compares unequal even to itself, so only isnan can check it.
    EXPECT_TRUE(std::isnan(zx) && std::isnan(zy));
}

TEST(Math, AnglesInDegreesBetweenTwoPointsAndRadiansBetweenThree) {
    EXPECT_DOUBLE_EQ(math::getAngle(Point{0, 0}, Point{1, 1}), 45);
    EXPECT_DOUBLE_EQ(math::getAngle(Point{2, 2}, Point{2, 0}), -90);
    // Direction from first to second point, 0, minus direction from third to second, -pi / 2.
    EXPECT_DOUBLE_EQ(math::getAngle(Point{0, 0}, Point{1, 0}, Point{1, 1}), std::numbers::pi / 2);
    // Not reduced to a range: pi - (-pi / 2).
    EXPECT_DOUBLE_EQ(math::getAngle(Point{0, 0}, Point{-1, 0}, Point{-1, 1}), 1.5 * std::numbers::pi);
}

}  // namespace
