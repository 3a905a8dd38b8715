#pragma once

#include <cmath>
#include <optional>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
};

// An axis-aligned rectangle; x0/y0 need not be the smaller corner (decks may be flipped).
struct Rect {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;

    float minX() const { return std::fmin(x0, x1); }
    float maxX() const { return std::fmax(x0, x1); }
    float minY() const { return std::fmin(y0, y1); }
    float maxY() const { return std::fmax(y0, y1); }
    bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
};

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool operator==(const Affine&) const = default;

    // (this * o) applies o first.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    std::optional<Affine> inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    static Affine rotationDegrees(float deg) {
        const float r = deg * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

}  // namespace engine
