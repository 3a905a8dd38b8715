#pragma once

#include <initializer_list>
#include <utility>

namespace sv::math {

// The framework's additions to the standard math functions (which stay in <cmath>).

// The mean of the numbers; of none, not a number.
double average(std::initializer_list<double> numbers);
// Their sum; 0 for none.
double sum(std::initializer_list<double> numbers);
// From (x0, y0) to (x1, y1), the origin by default.
double distance(double x0, double y0, double x1 = 0, double y1 = 0);
// (x, y) scaled to length 1; the zero vector gives components that are not numbers.
std::pair<double, double> normalize(double x, double y);
// min when v < min, else max when v > max, else v (min wins when the range is empty).
double clamp(double v, double min, double max);

// The angle of the vector from a to b, in degrees.
template <class P>
double getAngle(const P& a, const P& b);
// The angle of the vector from a to b minus that of the vector from c to b, in radians, not
// reduced to a range.
template <class P>
double getAngle(const P& a, const P& b, const P& c);

namespace detail {
double angleOf(double dx, double dy);
}

template <class P>
double getAngle(const P& a, const P& b) {
    return detail::angleOf(b.x - a.x, b.y - a.y) * 180.0 / 3.14159265358979323846;
}

template <class P>
double getAngle(const P& a, const P& b, const P& c) {
    return detail::angleOf(b.x - a.x, b.y - a.y) - detail::angleOf(b.x - c.x, b.y - c.y);
}

}  // namespace sv::math
