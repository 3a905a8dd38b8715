#pragma once

namespace engine {

// The ease curves of timed seeks and moves. Each maps progress t in [0, 1] to [0, 1],
// with 0 at t = 0 and 1 at t = 1.
//
// "Ease in" eases into the end value (fast start, slowing down to rest), "ease out" eases
// out of the start value (slow start, speeding up); "smooth" does both. The strength of
// the bend is the power of the curve: soft 1.5, plain 2, sharp 4.
//   Linear        t
//   Flat          0 until the end, 1 at t = 1 (holds the start value)
//   EaseIn        1 - (1 - t)^2        SharpEaseIn   1 - (1 - t)^4    SoftEaseIn   1 - (1 - t)^1.5
//   EaseOut       t^2                  SharpEaseOut  t^4              SoftEaseOut  t^1.5
//   Smooth        3t^2 - 2t^3 (smoothstep)
//   SharpSmooth   8t^4 below one half, 1 - 8(1 - t)^4 above
//   SoftSmooth    (2t)^1.5 / 2 below one half, 1 - (2 - 2t)^1.5 / 2 above
enum class EaseType {
    EaseIn,
    EaseOut,
    Flat,
    Linear,
    SharpEaseIn,
    SharpEaseOut,
    SharpSmooth,
    Smooth,
    SoftEaseIn,
    SoftEaseOut,
    SoftSmooth,
};

// The curve of timed commands that name none.
inline constexpr EaseType kDefaultEase = EaseType::Smooth;

// The curve's value at t; t outside [0, 1] is clamped.
double ease(EaseType curve, double t);

}  // namespace engine
