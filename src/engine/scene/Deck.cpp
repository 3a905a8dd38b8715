/*
 * Turns a deck entry into a textured quad on the canvas, or leaves the drawing to a callback. The
 * two textured kinds give no bounds and draw nothing for an index outside their entries, and draw
 * nothing without a texture.
 */
#include "engine/scene/Deck.h"

#include "engine/graphics/Canvas.h"
#include "engine/graphics/Texture.h"

namespace engine {

std::optional<Rect> Quad::bounds(int index) const {
    if (index != 1) return std::nullopt;
    return rect_;
}

void Quad::draw(int index, Canvas& canvas) const {
    if (index != 1 || !texture_) return;
    const Rect& r = rect_;
    const Vec2 pos[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    const Vec2 uv[4] = {{uv_.x0, uv_.y0}, {uv_.x1, uv_.y0}, {uv_.x1, uv_.y1}, {uv_.x0, uv_.y1}};
    canvas.quad(texture_, pos, uv);
}

// A negative count gives an empty list, for which every index is out of range.
QuadList::QuadList(int count) : entries_(static_cast<std::size_t>(count > 0 ? count : 0)) {}

void QuadList::setRect(int index, const Rect& r) {
    if (index >= 1 && index <= count()) entries_[static_cast<std::size_t>(index - 1)].rect = r;
}

void QuadList::setUVQuad(int index, const Vec2 (&corners)[4]) {
    if (index < 1 || index > count()) return;
    auto& e = entries_[static_cast<std::size_t>(index - 1)];
    for (int i = 0; i < 4; ++i) e.uv[i] = corners[i];
}

std::optional<Rect> QuadList::bounds(int index) const {
    if (index < 1 || index > count()) return std::nullopt;
    return entries_[static_cast<std::size_t>(index - 1)].rect;
}

void QuadList::draw(int index, Canvas& canvas) const {
    if (index < 1 || index > count() || !texture_) return;
    const auto& e = entries_[static_cast<std::size_t>(index - 1)];
    const Rect& r = e.rect;
    // Starts at (x0, y1), unlike Quad, because e.uv is stored in this order; changing one without
    // the other turns or mirrors the picture.
    const Vec2 pos[4] = {{r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}};
    canvas.quad(texture_, pos, e.uv);
}

// The same rectangle answers for every index.
std::optional<Rect> ScriptDeck::bounds(int) const { return rect_; }

void ScriptDeck::draw(int index, Canvas& canvas) const {
    if (draw_) draw_(index, canvas);
}

}  // namespace engine
