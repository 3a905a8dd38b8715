/*
 * Turns a curve and a progress value into an eased fraction: the progress is clamped first, then a
 * switch picks a direct formula or one of the shapes built on a shared power function.
 */
#include "engine/animation/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The base must not be negative, since std::pow gives NaN for one with the exponent 1.5; the clamp
// in ease() ensures this.
double power(double t, double p) {
    if (p == 2.0) return t * t;
    if (p == 4.0) return (t * t) * (t * t);
    return std::pow(t, p);
}

double easeOut(double t, double p) { return power(t, p); }
double easeIn(double t, double p) { return 1.0 - power(1.0 - t, p); }
// Two half-size bends that meet at 0.5: with p = 4, t = 0.25 gives 0.5 * 0.5^4 = 0.03125 and t =
// 0.75 gives 0.96875.
double smooth(double t, double p) {
    return t < 0.5 ? 0.5 * power(2.0 * t, p) : 1.0 - 0.5 * power(2.0 - 2.0 * t, p);
}

constexpr double kSoft = 1.5;
constexpr double kPlain = 2.0;
constexpr double kSharp = 4.0;

}  // namespace

double ease(EaseType curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case EaseType::Linear: return t;
    case EaseType::Flat: return t < 1.0 ? 0.0 : 1.0;
    case EaseType::EaseIn: return easeIn(t, kPlain);
    case EaseType::EaseOut: return easeOut(t, kPlain);
    case EaseType::SharpEaseIn: return easeIn(t, kSharp);
    case EaseType::SharpEaseOut: return easeOut(t, kSharp);
    case EaseType::SoftEaseIn: return easeIn(t, kSoft);
    case EaseType::SoftEaseOut: return easeOut(t, kSoft);
    case EaseType::Smooth: return t * t * (3.0 - 2.0 * t);
    case EaseType::SharpSmooth: return smooth(t, kSharp);
    case EaseType::SoftSmooth: return smooth(t, kSoft);
    }
    return t;
}

}  // namespace engine
