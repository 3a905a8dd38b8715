#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace sv {

// Ear-clipping triangulation of a simple polygon.
namespace Triangulation {

inline constexpr double EPSILON = 1e-10;

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

double area(const std::vector<Point>& contour);
// Whether p lies inside the triangle (a, b, c) or on its edges, the triangle turning positively.
bool insideTriangle(Point a, Point b, Point c, Point p);
// The outline without its first point repeated; three points a triangle, in the outline's
// positive turning. Fewer than 3 points give no triangle; an outline that cannot be cut
// (self-intersecting, or with flat corners that never become ears) logs
// "ERROR: Polygon is self-intersecting. Can't triangulate." and gives none.
std::optional<std::vector<Point>> process(const std::vector<Point>& contour);

}  // namespace Triangulation
}  // namespace sv
