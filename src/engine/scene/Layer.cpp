/*
 * Keeps a layer's props in draw order and turns them into draw list content in window pixels.
 * Inserting a prop or changing its priority only marks the order as stale; the next reader,
 * drawing or hit testing, sorts it. Both use that one order, and worldToWindow links the window to
 * the world they work in.
 */
#include "engine/scene/Layer.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Canvas.h"
#include "engine/graphics/DrawList.h"

namespace engine {
namespace {

ScissorBox toBox(float x0, float y0, float x1, float y1) {
    // Rounds the edges, not the size, so boxes that share an edge still meet without a gap. Edges
    // 10.4 and 20.5 become 10 and 21, a width of 11.
    const int ix0 = static_cast<int>(std::floor(std::fmin(x0, x1) + 0.5f));
    const int iy0 = static_cast<int>(std::floor(std::fmin(y0, y1) + 0.5f));
    const int ix1 = static_cast<int>(std::floor(std::fmax(x0, x1) + 0.5f));
    const int iy1 = static_cast<int>(std::floor(std::fmax(y0, y1) + 0.5f));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

ScissorBox intersect(const ScissorBox& a, const ScissorBox& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Boxes that do not overlap give a size of 0, never a negative one.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool sameOrder(const Prop& a, std::uint64_t ai, const Prop& b, std::uint64_t bi) {
    if (a.priority() != b.priority()) return a.priority() < b.priority();
    return ai < bi;
}

}  // namespace

void Layer::insertProp(const std::shared_ptr<Prop>& prop) {
    if (!prop || prop.get() == this) return;
    // Needs the layer to be owned by a shared_ptr; otherwise shared_from_this throws.
    auto self = std::static_pointer_cast<Layer>(shared_from_this());
    if (auto old = prop->layer()) {
        // Inserting again into the same layer keeps the prop's place among equals.
        if (old == self) return;
        // Must come before the new link is set, because removeProp resets layer_.
        old->removeProp(prop);
    }
    prop->layer_ = self;
    prop->insertion_ = nextInsertion_++;
    props_.push_back(prop);
    orderDirty_ = true;
}

void Layer::removeProp(const std::shared_ptr<Prop>& prop) {
    auto it = std::find(props_.begin(), props_.end(), prop);
    if (it == props_.end()) return;
    (*it)->layer_.reset();
    props_.erase(it);
    // Taking one out leaves the others in order; the cache must not keep it alive.
    if (auto o = std::find(ordered_.begin(), ordered_.end(), prop); o != ordered_.end()) ordered_.erase(o);
}

void Layer::clear() {
    for (auto& p : props_) p->layer_.reset();
    props_.clear();
    ordered_.clear();
    orderDirty_ = false;
}

std::vector<std::shared_ptr<Prop>> Layer::propsInDrawOrder() const {
    if (orderDirty_) {
        ordered_ = props_;
        std::stable_sort(ordered_.begin(), ordered_.end(), [](const auto& a, const auto& b) {
            return sameOrder(*a, a->insertion_, *b, b->insertion_);
        });
        orderDirty_ = false;
    }
    return ordered_;
}

Affine Layer::worldToWindow() const {
    const Viewport& v = viewport_;
    const float sx = v.scaleX != 0 ? v.width / v.scaleX : 0;
    const float sy = v.scaleY != 0 ? -v.height / v.scaleY : 0;
    // With the default viewport, sx and sy are both 1 and the world's origin lands at (512, 384).
    // Offsets (-1, 1) cancel both half sizes and put it at (0, 0).
    const Affine toWindow{sx, 0, 0, sy, v.x + v.width * 0.5f * (1 + v.offsetX), v.y + v.height * 0.5f * (1 - v.offsetY)};
    Affine view;
    if (camera_) {
        const float z = camera_->scale != 0 ? 1.0f / camera_->scale : 1.0f;
        // Moves the camera's location to the origin before zooming, so the zoom leaves that point
        // fixed. A scale of 2 gives z = 0.5 and shows the world at half size.
        view = Affine::scaling(z, z) * Affine::translation(-camera_->location.x, -camera_->location.y);
    }
    return toWindow * view * worldTransform();
}

std::optional<Vec2> Layer::windowToWorld(Vec2 windowPoint) const {
    const auto inv = worldToWindow().inverse();
    // A scale of 0 flattens an axis, so no single world point belongs to the window point.
    if (!inv) return std::nullopt;
    return inv->apply(windowPoint);
}

bool Layer::inViewport(Vec2 p) const {
    const Viewport& v = viewport_;
    return p.x >= v.x && p.x < v.x + v.width && p.y >= v.y && p.y < v.y + v.height;
}

std::shared_ptr<Prop> Layer::propAt(Vec2 worldPoint) const {
    const auto ordered = propsInDrawOrder();
    // Walks backwards because the prop drawn last lies on top.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        if ((*it)->visible() && (*it)->inside(worldPoint)) return *it;
    return nullptr;
}

void Layer::drawInto(DrawList& list) const {
    if (!visible()) return;
    const Affine layerToWindow = worldToWindow();
    const Color layerColor = worldColor();
    const Viewport& v = viewport_;
    const ScissorBox viewBox = toBox(v.x, v.y, v.x + v.width, v.y + v.height);
    for (const auto& prop : propsInDrawOrder()) {
        // Only the prop's own flag counts here; a hidden parent does not hide its children.
        if (!prop->visible()) continue;
        Material state;
        state.blend = prop->blendMode();
        state.shader = prop->shader();
        ScissorBox box = viewBox;
        if (auto s = prop->effectiveScissor()) {
            Affine m = layerToWindow;
            // The rectangle is in the followed prop's units while that prop lives; once it is
            // gone, the same numbers are read as layer world units.
            if (auto f = s->follows.lock()) m = layerToWindow * f->worldTransform();
            const Vec2 c[4] = {m.apply({s->rect.x0, s->rect.y0}), m.apply({s->rect.x1, s->rect.y0}),
                               m.apply({s->rect.x1, s->rect.y1}), m.apply({s->rect.x0, s->rect.y1})};
            // A scissor box has upright edges, so a rotated rectangle clips by the box around its
            // four corners.
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const Vec2& p : c) {
                x0 = std::fmin(x0, p.x);
                x1 = std::fmax(x1, p.x);
                y0 = std::fmin(y0, p.y);
                y1 = std::fmax(y1, p.y);
            }
            box = intersect(box, toBox(x0, y0, x1, y1));
        }
        state.scissor = box;
        // Kept apart from the prop's own colour, since the canvas receives the product both with
        // and without it.
        const Color inherited = prop->inheritedColor() * layerColor;
        Canvas canvas(list, layerToWindow * prop->worldTransform(), prop->color() * inherited, inherited, state);
        canvas.setOwnScale({prop->scl().x, prop->scl().y});
        prop->draw(canvas);
    }
}

// Nested lists are drawn in place, depth first: layer A, a list of B and C, then layer D gives A,
// B, C, D.
void RenderList::drawInto(DrawList& list) const {
    for (const auto& e : entries) {
        if (e.layer) e.layer->drawInto(list);
        if (e.list) e.list->drawInto(list);
    }
}

}  // namespace engine
