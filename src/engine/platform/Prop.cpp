/*
 * Places a prop in a tree of parents and works out its transform, colour and clip by walking up
 * that tree on each call, so a change to a parent shows at the next query. The deck supplies the
 * shape in the prop's own coordinates.
 */
#include "engine/platform/Prop.h"

#include "engine/platform/Deck.h"
#include "engine/platform/Layer.h"

namespace engine {

bool Prop::setParent(const std::shared_ptr<Prop>& parent) {
    // Refuses this prop itself or one below it as parent, since a cycle would make the upward
    // walks endless. A null parent detaches.
    for (auto p = parent; p; p = p->parent())
        if (p.get() == this) return false;
    parent_ = parent;
    return true;
}

void Prop::setPriority(int p) {
    if (p == priority_) return;
    priority_ = p;
    if (const auto l = layer()) l->orderDirty_ = true;
}

std::shared_ptr<const ScissorRect> Prop::effectiveScissor() const {
    if (scissor_) return scissor_;
    for (auto p = parent(); p; p = p->parent())
        if (p->scissor_) return p->scissor_;
    return nullptr;
}

Affine Prop::localTransform() const {
    // The pivot lands on loc_: with pivot (10, 0), scale 2, no rotation and loc_ (100, 50), local
    // (15, 0) goes to (110, 50).
    return Affine::translation(loc_.x, loc_.y) * Affine::rotationDegrees(rot_.z) * Affine::scaling(scl_.x, scl_.y) *
           Affine::translation(-piv_.x, -piv_.y);
}

Affine Prop::worldTransform() const {
    Affine m = localTransform();
    for (auto p = parent(); p; p = p->parent()) m = p->localTransform() * m;
    return m;
}

Color Prop::inheritedColor() const {
    Color c;
    for (auto p = parent(); p; p = p->parent()) c = c * p->color_;
    return c;
}

Color Prop::worldColor() const { return color_ * inheritedColor(); }

Vec2 Prop::worldLoc() const { return worldTransform().apply({piv_.x, piv_.y}); }

std::optional<Rect> Prop::bounds() const {
    if (!deck_) return std::nullopt;
    return deck_->bounds(index_);
}

bool Prop::inside(Vec2 worldPoint) const {
    const auto b = bounds();
    if (!b) return false;
    const auto inv = worldTransform().inverse();
    // A scale of 0 has no inverse, and such a prop cannot be hit.
    if (!inv) return false;
    return b->contains(inv->apply(worldPoint));
}

void Prop::draw(Canvas& canvas) const {
    if (deck_) deck_->draw(index_, canvas);
}

}  // namespace engine
