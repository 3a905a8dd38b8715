#include "engine/scene/Prop.h"

#include <cstring>

#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {

// Advanced by every change of any prop's transform, colour or parent link and by the end of every
// prop (the links to it expire). A revision checked at the current count is still right, so
// when nothing changed nobody looks up the chain.
std::uint64_t gChanges = 0;

// Bitwise, so that a signed zero counts as a change and the cached results stay exact.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Prop::Prop() {
    changed(TransformChain);
    changed(ColourChain);
}

Prop::~Prop() { ++gChanges; }

void Prop::changed(Chain chain) { revisions_[chain].own = ++gChanges; }

std::uint64_t Prop::revision(Chain chain) const {
    Revision& r = revisions_[chain];
    if (r.checkedAt == gChanges) return r.current;
    const auto p = parent();
    const std::uint64_t fromParent = p ? p->revision(chain) : 0;
    // The count only grows, so a new revision differs from every one handed out before; an
    // expired parent reads as 0, which no living prop's revision is.
    if (r.own > r.current || fromParent != r.parentSeen) {
        r.current = gChanges;
        r.parentSeen = fromParent;
    }
    r.checkedAt = gChanges;
    return r.current;
}

void Prop::setTransformPart(Vec3& part, Vec3 value) {
    if (sameBits(part, value)) return;
    part = value;
    localStale_ = true;
    changed(TransformChain);
}

void Prop::setLoc(float x, float y, float z) { setTransformPart(loc_, {x, y, z}); }
void Prop::setRot(float x, float y, float z) { setTransformPart(rot_, {x, y, z}); }
void Prop::setScl(float x, float y, float z) { setTransformPart(scl_, {x, y, z}); }
void Prop::setPiv(float x, float y, float z) { setTransformPart(piv_, {x, y, z}); }

void Prop::setColor(const Color& c) {
    if (sameBits(color_, c)) return;
    color_ = c;
    changed(ColourChain);
}

bool Prop::setParent(const std::shared_ptr<Prop>& parent) {
    for (auto p = parent; p; p = p->parent())
        if (p.get() == this) return false;
    parent_ = parent;
    changed(TransformChain);
    changed(ColourChain);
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
    if (localStale_) {
        local_ = Affine::translation(loc_.x, loc_.y) * Affine::rotationDegrees(rot_.z) *
                 Affine::scaling(scl_.x, scl_.y) * Affine::translation(-piv_.x, -piv_.y);
        localStale_ = false;
    }
    return local_;
}

// Both products are folded from the prop outwards, as they always were, rather than built on the
// parent's cached result: floats do not associate, and frames must stay exactly as they were.
Affine Prop::worldTransform() const {
    if (const std::uint64_t r = revision(TransformChain); worldAt_ != r) {
        world_ = localTransform();
        for (auto p = parent(); p; p = p->parent()) world_ = p->localTransform() * world_;
        worldAt_ = r;
    }
    return world_;
}

Color Prop::inheritedColor() const {
    if (const std::uint64_t r = revision(ColourChain); inheritedAt_ != r) {
        inherited_ = Color{};
        for (auto p = parent(); p; p = p->parent()) inherited_ = inherited_ * p->color_;
        inheritedAt_ = r;
    }
    return inherited_;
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
    if (!inv) return false;
    return b->contains(inv->apply(worldPoint));
}

void Prop::draw(Canvas& canvas) const {
    if (deck_) deck_->draw(index_, canvas);
}

}  // namespace engine
