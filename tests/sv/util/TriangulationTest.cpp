/*
 * Tests the triangulation in two ways: small fixed shapes against exact results, and random simple
 * polygons against properties that any correct answer has. A result is a flat list of points,
 * three to a triangle, or nullopt where no triangulation is found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "sv/util/Triangulation.h"

namespace {

using sv::Triangulation::Point;
using Points = std::vector<Point>;

TEST(Triangulation, TheSquareEitherWayRoundAndTheBowTie) {
    const Points square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Points twoTriangles = {{0, 1}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(sv::Triangulation::process(square), twoTriangles);
    EXPECT_EQ(sv::Triangulation::process(Points(square.rbegin(), square.rend())), twoTriangles);
    // The edges of the bow tie cross, and its two halves turn opposite ways, so its signed area is
    // 0.
    EXPECT_EQ(sv::Triangulation::process({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), std::nullopt);
    EXPECT_EQ(sv::Triangulation::process({{0, 0}, {1, 1}}), Points{});
    EXPECT_EQ(sv::Triangulation::process({{0, 0}, {1, 0}, {2, 0}}), std::nullopt) << "flat: no ear ever";
}

// Half the cross product of ab and ac, so the sign tells the turn: (0,0), (1,0), (0,1) gives 0.5,
// and the reverse order gives -0.5.
double triangleArea(const Point& a, const Point& b, const Point& c) {
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// A random simple polygon: points at increasing angles around the origin, each at a random
// radius, so concave corners come as often as convex ones.
Points randomStar(std::mt19937& random, int n) {
    // The jitter keeps each point inside its own n-th of the circle, so two angles can't meet or
    // change places.
    std::uniform_real_distribution<double> radius(1, 10), jitter(0.1, 0.9);
    Points points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * (i + jitter(random)) / n;
        const double r = radius(random);
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

TEST(Triangulation, RandomSimplePolygonsGiveNMinusTwoTrianglesThatFillThem) {
    std::mt19937 random(20261226);
    int concave = 0;
    for (int round = 0; round < 300; ++round) {
        // n runs from 3 to 32, ten times over.
        const int n = 3 + round % 30;
        auto polygon = randomStar(random, n);
        if (round % 2 == 1) polygon = Points(polygon.rbegin(), polygon.rend());
        const double area = std::fabs(sv::Triangulation::area(polygon));
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const auto& a = polygon[i];
            const auto& b = polygon[(i + 1) % polygon.size()];
            const auto& c = polygon[(i + 2) % polygon.size()];
            // A corner is concave when it turns against the polygon as a whole. Multiplying by the
            // signed area makes the test hold for both directions.
            if (triangleArea(a, b, c) * sv::Triangulation::area(polygon) < 0) ++concave;
        }
        const auto triangles = sv::Triangulation::process(polygon);
        ASSERT_TRUE(triangles) << "round " << round;
        ASSERT_EQ(triangles->size(), static_cast<std::size_t>(3 * (n - 2))) << "round " << round;
        double sum = 0;
        for (std::size_t t = 0; t < triangles->size(); t += 3) {
            const double a = triangleArea((*triangles)[t], (*triangles)[t + 1], (*triangles)[t + 2]);
            EXPECT_GT(a, 0) << "round " << round << ": every triangle turns positively";
            sum += a;
        }
        // As each triangle counts positively, a gap would make the sum too small and an overlap
        // too large.
        EXPECT_NEAR(sum, area, 1e-9 * area) << "round " << round;
    }
    EXPECT_GT(concave, 300) << "the polygons are concave as well";
}

}  // namespace
