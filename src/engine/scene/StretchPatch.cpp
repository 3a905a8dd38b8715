/*
 * Splits each axis of a rectangle into parts and draws the texture as the grid of quads between
 * the resulting edges. The setters store spans with negative proportions raised to 0, and edges()
 * turns spans into coordinates. draw() calls it twice per axis, once for positions at the canvas
 * scale and once for texture coordinates at scale 1. Both calls use the same spans, so edge i of
 * one list matches edge i of the other.
 */
#include "engine/scene/StretchPatch.h"

#include <cmath>

#include "engine/graphics/Canvas.h"

namespace engine {
namespace {

std::vector<StretchPatch::Span> thirds() { return {{1.0f / 3, false}, {1.0f / 3, true}, {1.0f / 3, false}}; }

std::vector<StretchPatch::Span> clamped(std::vector<StretchPatch::Span> spans) {
    for (auto& s : spans) s.proportion = std::fmax(0.0f, s.proportion);
    return spans;
}

}  // namespace

StretchPatch::StretchPatch() : columns_(thirds()), rows_(thirds()) {}

void StretchPatch::setColumns(std::vector<Span> columns) { columns_ = clamped(std::move(columns)); }

void StretchPatch::setRows(std::vector<Span> rows) { rows_ = clamped(std::move(rows)); }

std::vector<float> StretchPatch::edges(const std::vector<Span>& spans, float from, float to, float scale) {
    const float length = to - from;
    float total = 0, fixedTotal = 0, stretchTotal = 0;
    for (const auto& s : spans) total += s.proportion;
    std::vector<float> out{from};
    // With no proportions to share out, the first part takes the whole side and the rest are
    // empty. An empty span list returns just `from`, which makes no cells.
    if (total <= 0) {
        for (std::size_t i = 0; i < spans.size(); ++i) out.push_back(to);
        return out;
    }
    // The floor keeps the division below finite for a prop scaled to nothing; the sign is dropped
    // because a mirrored prop has the same sizes.
    const float s = std::fabs(scale) > 1e-6f ? std::fabs(scale) : 1e-6f;
    // A fixed part's local length keeps its scaled length at its share of the unscaled side.
    std::vector<float> lengths;
    for (const auto& span : spans) {
        // Thirds of a side from 0 to 90 at scale 2: the shares are 30, the fixed parts become 15,
        // and the middle gets the remaining 60. The edges are 0, 15, 75, 90, so the fixed parts
        // still measure 30 after scaling.
        const float share = length * span.proportion / total;
        lengths.push_back(span.stretch ? share : share / s);
        (span.stretch ? stretchTotal : fixedTotal) += lengths.back();
    }
    // At scale 0.5 the same side has fixed parts of 60, together 120 and more than 90, so the
    // second case cuts them to 45 and the middle to 0.
    if (stretchTotal <= 0 && fixedTotal != 0) {
        // Nothing stretches: the axis scales as a whole.
        for (std::size_t i = 0; i < spans.size(); ++i) lengths[i] = length * spans[i].proportion / total;
    } else if (std::fabs(fixedTotal) > std::fabs(length)) {
        // Too small for the fixed parts: they shrink together and the stretching ones vanish.
        for (std::size_t i = 0; i < spans.size(); ++i)
            lengths[i] = spans[i].stretch ? 0 : lengths[i] * length / fixedTotal;
    } else {
        const float room = length - fixedTotal;
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (spans[i].stretch) lengths[i] = room * lengths[i] / stretchTotal;
    }
    float at = from;
    for (float l : lengths) out.push_back(at += l);
    // The running sum may be off by rounding; the last edge must land exactly on the side.
    out.back() = to;
    return out;
}

std::optional<Rect> StretchPatch::bounds(int index) const {
    if (index != 1) return std::nullopt;
    return rect_;
}

void StretchPatch::draw(int index, Canvas& canvas) const {
    if (index != 1 || !texture_) return;
    const Vec2 scale = canvas.ownScale();
    const auto xs = edges(columns_, rect_.x0, rect_.x1, scale.x);
    const auto ys = edges(rows_, rect_.y0, rect_.y1, scale.y);
    const auto us = edges(columns_, uv_.x0, uv_.x1, 1);
    const auto vs = edges(rows_, uv_.y0, uv_.y1, 1);
    for (std::size_t r = 0; r + 1 < ys.size(); ++r) {
        for (std::size_t c = 0; c + 1 < xs.size(); ++c) {
            // Parts that vanished have equal edges and would only add empty quads.
            if (xs[c] == xs[c + 1] || ys[r] == ys[r + 1]) continue;
            const Vec2 pos[4] = {{xs[c], ys[r]}, {xs[c + 1], ys[r]}, {xs[c + 1], ys[r + 1]}, {xs[c], ys[r + 1]}};
            const Vec2 uv[4] = {{us[c], vs[r]}, {us[c + 1], vs[r]}, {us[c + 1], vs[r + 1]}, {us[c], vs[r + 1]}};
            canvas.quad(texture_, pos, uv);
        }
    }
}

}  // namespace engine
