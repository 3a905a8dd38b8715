/*
 * Cuts an outline into triangles by clipping ears, corners whose triangle holds no other corner
 * still in the outline. process keeps point indices in positive turning, tries three neighbours at
 * a time with snip, and on success writes them out and drops the middle one. snip and
 * insideTriangle both rely on that turning, which process settles beforehand from the sign of
 * area.
 */
#include "sv/util/Triangulation.h"

#include "sv/util/Logger.h"

namespace sv::Triangulation {
namespace {

double cross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

bool snip(const std::vector<Point>& contour, const std::vector<std::size_t>& v, std::size_t u, std::size_t w0,
          std::size_t w, std::size_t nv) {
    const Point a = contour[v[u]], b = contour[v[w0]], c = contour[v[w]];
    // The left side is twice the triangle's signed area, so a corner that bends inwards or lies
    // flat is refused before the scan.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < EPSILON) return false;
    for (std::size_t p = 0; p < nv; ++p) {
        if (p == u || p == w0 || p == w) continue;
        if (insideTriangle(a, b, c, contour[v[p]])) return false;
    }
    return true;
}

}  // namespace

double area(const std::vector<Point>& contour) {
    double a = 0;
    const std::size_t n = contour.size();
    // p starts at the last point, which closes the outline. With no points p wraps round, but the
    // loop never runs and the area is 0.
    for (std::size_t p = n - 1, q = 0; q < n; p = q++) a += contour[p].x * contour[q].y - contour[q].x * contour[p].y;
    return a * 0.5;
}

bool insideTriangle(Point a, Point b, Point c, Point p) {
    const double ax = c.x - b.x, ay = c.y - b.y;
    const double bx = a.x - c.x, by = a.y - c.y;
    const double cx = b.x - a.x, cy = b.y - a.y;
    const double apx = p.x - a.x, apy = p.y - a.y;
    const double bpx = p.x - b.x, bpy = p.y - b.y;
    const double cpx = p.x - c.x, cpy = p.y - c.y;
    // For (0,0), (4,0), (0,4) and p = (1,1) the products are 8, 4 and 4, so p is inside; a zero
    // means p is on an edge's line.
    return cross(ax, ay, bpx, bpy) >= 0 && cross(cx, cy, apx, apy) >= 0 && cross(bx, by, cpx, cpy) >= 0;
}

std::optional<std::vector<Point>> process(const std::vector<Point>& contour) {
    std::vector<Point> result;
    const std::size_t n = contour.size();
    if (n < 3) return result;
    std::vector<std::size_t> v(n);
    const bool positive = area(contour) > 0;
    for (std::size_t i = 0; i < n; ++i) v[i] = positive ? i : n - 1 - i;
    std::size_t nv = n;
    // Each pass over the outline without an ear spends a count; twice the corners in a row
    // means none will come.
    long long count = 2 * static_cast<long long>(nv);
    for (std::size_t m = 0, vi = nv - 1; nv > 2;) {
        if (count-- <= 0) {
            Logger::error("ERROR: Polygon is self-intersecting. Can't triangulate.");
            return std::nullopt;
        }
        std::size_t u = vi;
        if (nv <= u) u = 0;
        vi = u + 1;
        if (nv <= vi) vi = 0;
        std::size_t w = vi + 1;
        if (nv <= w) w = 0;
        if (snip(contour, v, u, vi, w, nv)) {
            result.push_back(contour[v[u]]);
            result.push_back(contour[v[vi]]);
            result.push_back(contour[v[w]]);
            ++m;
            // vi now names the corner after the removed one, and the next pass starts from it as
            // u.
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(vi));
            --nv;
            count = 2 * static_cast<long long>(nv);
        }
    }
    return result;
}

}  // namespace sv::Triangulation
