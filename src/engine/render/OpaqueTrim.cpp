/*
 * Works in fractions s and t of the quad's two sides from its first corner. The opaque rectangle
 * becomes a range of texture coordinates, span01 turns that into a range of s and of t, and the
 * corners are rebuilt at the ends of those ranges. Each check that fails returns before any corner
 * is written.
 */
#include "engine/render/OpaqueTrim.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Relative tolerance above 1, absolute below: 1000 and 1000.5 match, 0 and 0.002 do not.
bool near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }

// The part [lo, hi] of 0..1 along a side where a coordinate running from `from` by `step` stays
// within [min, max]; false when the side does not move it.
bool span01(float from, float step, float min, float max, float& lo, float& hi) {
    // Also keeps the divisions below from dividing by zero.
    if (step == 0) return false;
    float a = (min - from) / step, b = (max - from) / step;
    // A mirrored side has a negative step, which gives the ends in reverse.
    if (a > b) std::swap(a, b);
    lo = std::clamp(a, 0.0f, 1.0f);
    hi = std::clamp(b, 0.0f, 1.0f);
    return true;
}

}  // namespace

bool trimToOpaque(std::span<Vertex, 4> q, const Texture& texture, int margin) {
    Texture::TexelRect r = texture.opaqueRect();
    if (texture.width() <= 0 || texture.height() <= 0) return false;
    // An empty rectangle is not grown, or the margin would hide it from the test for it below.
    if (r.x1 > r.x0)
        r = {std::max(0, r.x0 - margin), std::max(0, r.y0 - margin), std::min(texture.width(), r.x1 + margin),
             std::min(texture.height(), r.y1 + margin)};
    if (r == Texture::TexelRect{0, 0, texture.width(), texture.height()}) return false;
    // The rebuilt corners all take the first one's colour.
    for (int k = 1; k < 4; ++k)
        if (q[k].rgba != q[0].rgba) return false;
    // A parallelogram: the fourth corner is where the two sides from the first lead.
    if (!near(q[2].x, q[1].x + q[3].x - q[0].x) || !near(q[2].y, q[1].y + q[3].y - q[0].y) ||
        !near(q[2].u, q[1].u + q[3].u - q[0].u) || !near(q[2].v, q[1].v + q[3].v - q[0].v))
        return false;
    const Vertex c0 = q[0], c1 = q[1], c3 = q[3];
    if (r.x1 <= r.x0) {
        for (Vertex& c : q) c = c0;
        return true;
    }
    const float du_s = c1.u - c0.u, dv_s = c1.v - c0.v;  // along the first side
    const float du_t = c3.u - c0.u, dv_t = c3.v - c0.v;  // along the second
    const float u0 = static_cast<float>(r.x0) / static_cast<float>(texture.width());
    const float u1 = static_cast<float>(r.x1) / static_cast<float>(texture.width());
    const float v0 = static_cast<float>(r.y0) / static_cast<float>(texture.height());
    const float v1 = static_cast<float>(r.y1) / static_cast<float>(texture.height());
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    // Either u follows the first side and v the second, or the texture lies turned a quarter and
    // they trade places.
    if (dv_s == 0 && du_t == 0) {
        if (!span01(c0.u, du_s, u0, u1, s0, s1) || !span01(c0.v, dv_t, v0, v1, t0, t1)) return false;
    } else if (du_s == 0 && dv_t == 0) {
        if (!span01(c0.v, dv_s, v0, v1, s0, s1) || !span01(c0.u, du_t, u0, u1, t0, t1)) return false;
    } else {
        return false;
    }
    if (s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) return false;
    const auto at = [&](float s, float t) {
        Vertex v = c0;
        v.x = c0.x + s * (c1.x - c0.x) + t * (c3.x - c0.x);
        v.y = c0.y + s * (c1.y - c0.y) + t * (c3.y - c0.y);
        v.u = c0.u + s * du_s + t * du_t;
        v.v = c0.v + s * dv_s + t * dv_t;
        return v;
    };
    // Both ends clamp to one value when the quad shows only texels outside: u from 0.5 to 1
    // against 0 to 0.25 gives -1 and -0.5, both 0.
    if (s1 <= s0 || t1 <= t0) {
        for (Vertex& c : q) c = c0;
        return true;
    }
    q[0] = at(s0, t0);
    q[1] = at(s1, t0);
    q[2] = at(s1, t1);
    q[3] = at(s0, t1);
    return true;
}

}  // namespace engine
