/*
 * Small numeric helpers over doubles, which report undefined results as not-a-number instead of
 * failing.
 */
#include "sv/lang/Math.h"

#include <cmath>
#include <limits>

namespace sv::math {

double sum(std::initializer_list<double> numbers) {
    double total = 0;
    for (double n : numbers) total += n;
    return total;
}

double average(std::initializer_list<double> numbers) {
    if (numbers.size() == 0) return std::numeric_limits<double>::quiet_NaN();
    return sum(numbers) / static_cast<double>(numbers.size());
}

double distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

std::pair<double, double> normalize(double x, double y) {
    // The second point defaults to the origin, so this is the vector's length: (3, 4) has length 5
    // and becomes (0.6, 0.8).
    const double d = distance(x, y);
    return {x / d, y / d};
}

double clamp(double v, double min, double max) {
    // Not-a-number fails both comparisons and is returned unchanged.
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

double detail::angleOf(double dx, double dy) { return std::atan2(dy, dx); }

}  // namespace sv::math
