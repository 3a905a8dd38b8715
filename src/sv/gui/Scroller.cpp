/*
 * Moves a list's content inside its parent by changing the content's own location. A drag turns
 * each touch or wheel move into a force per axis and shifts the content at once; after the release
 * the per-frame task keeps adding that force while friction shrinks it, and once the force is 0
 * with the content out of bounds it starts an animation back to the nearest bound. The bounds are
 * the parent's size less the content's, so the size is adjusted again when the parent or the
 * layout changes. While touchDownFlag_ is set, the frame task leaves the location to the drag.
 */
#include "sv/gui/Scroller.h"

#include <algorithm>
#include <cmath>

#include "sv/display/Animation.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/display/TouchProcessor.h"
#include "sv/util/Executors.h"

namespace sv {
namespace {

// One set shared by all scrollers; a bar takes up new values the next time it is flashed.
ScrollBarMetrics& metrics() {
    static ScrollBarMetrics m;
    return m;
}

// A force on one axis: off gives 0, below the minimum 0, beyond the maximum the maximum.
double limited(double value, bool enabled, double min, double max) {
    if (!enabled) return 0;
    // With a minimum of 0.1 and a maximum of 100, 0.05 becomes 0, 0.1 stays and -250 becomes -100.
    // This cut to 0 is what ends a glide: friction alone would leave a tiny force for a long time,
    // and the slide back waits for exactly 0.
    if (value > -min && value < min) return 0;
    return std::clamp(value, -max, max);
}

constexpr std::string_view kScrollBar = "skins/scroll-bar.png";

}  // namespace

Scroller::Scroller() = default;

Scroller::~Scroller() { endFrameTask(); }

std::shared_ptr<Scroller> Scroller::create(const Params& params) { return make<Scroller>(params); }

void Scroller::setScrollBarMetrics(const ScrollBarMetrics& m) { metrics() = m; }
const ScrollBarMetrics& Scroller::scrollBarMetrics() { return metrics(); }

void Scroller::initInternal() {
    Component::initInternal();
    setThemeName("Scroller");
}

void Scroller::initComponent(const Params& params) {
    Component::initComponent(params);
    // A second call must not add another wheel listener or frame task, which would move the
    // content twice a frame.
    if (frameTask_) return;
    addEventListener(Event::MOUSE_WHEEL, &Scroller::mouseWheelHandler, weakFromThis());
    // The task holds the scroller weakly: a strong pointer inside frameTask_ would be a cycle that
    // keeps the scroller alive.
    frameTask_ = Executors::callLoop([weak = std::weak_ptr<Scroller>(sharedFromThis<Scroller>())] {
        const auto self = weak.lock();
        if (!self) return true;
        self->updateFrame();
        return false;
    });
}

void Scroller::endFrameTask() {
    if (frameTask_) frameTask_->stop();
    frameTask_.reset();
}

// The parent's size is the least the content may have, and parentSize() gives zeros until the
// parent is set, so the join comes first.
void Scroller::setParent(const std::shared_ptr<DisplayObject>& parent) {
    DisplayObject::setParent(parent);
    ajustScrollSize();
}

void Scroller::updateLayout() {
    Component::updateLayout();
    ajustScrollSize();
}

void Scroller::setScrollingForce(double x, double y) {
    forceX_ = limited(x, hScrollEnabled_, minForceX_, maxForceX_);
    forceY_ = limited(y, vScrollEnabled_, minForceY_, maxForceY_);
}

// The current force is not limited again until the next setScrollingForce(). Neither value may be
// negative, as std::clamp needs -max not to exceed max.
void Scroller::setMaxScrollingForce(double x, double y) {
    maxForceX_ = x;
    maxForceY_ = y;
}

void Scroller::setMinScrollingForce(double x, double y) {
    minForceX_ = x;
    minForceY_ = y;
}

void Scroller::scrollTo(double x, double y, double sec, std::optional<engine::EaseType> mode,
                        std::function<void()> callback) {
    stopAnimation();
    const auto [tx, ty] = clipScrollPosition(x, y);
    const engine::EaseType ease = mode.value_or(engine::EaseType::SharpEaseIn);
    scrollToAnimation_ = Animation::create(sharedFromThis<DisplayObject>(), sec, ease);
    scrollToAnimation_->seekLoc(tx, ty, getLoc().z, sec, ease);
    scrollToAnimation_->play([callback = std::move(callback)](Animation&, AnimationContext&) {
        if (callback) callback();
    });
}

bool Scroller::isAnimating() const { return scrollToAnimation_ && scrollToAnimation_->isRunning(); }

void Scroller::stopAnimation() {
    if (scrollToAnimation_) scrollToAnimation_->stop();
    scrollToAnimation_.reset();
}

void Scroller::ajustScrollPosition() {
    const Point3 loc = getLoc();
    const auto [cx, cy] = clipScrollPosition(loc.x, loc.y);
    // A bouncing axis may stay out of bounds here; updateFrame() slides it back once the force is
    // 0.
    setLoc(hBounceEnabled_ ? loc.x : cx, vBounceEnabled_ ? loc.y : cy, loc.z);
}

std::pair<double, double> Scroller::parentSize() const {
    const auto parent = getParent();
    return parent ? std::pair{parent->getWidth(), parent->getHeight()} : std::pair{0.0, 0.0};
}

void Scroller::ajustScrollSize() {
    if (!autoResizing_) return;
    double width = 0, height = 0;
    for (const auto& child : getChildren()) {
        width = std::max(width, child->getRight());
        height = std::max(height, child->getBottom());
    }
    if (const auto& layout = getLayout()) {
        // The layout's size replaces the one measured from the children's edges; the parent's size
        // still applies as the minimum below.
        if (const auto size = layout->getLayoutSize(getChildren())) std::tie(width, height) = *size;
    }
    const auto [pw, ph] = parentSize();
    setSize(std::max(width, pw), std::max(height, ph));
}

Scroller::Boundaries Scroller::scrollBoundaries() const {
    if (!getParent()) return {};
    const auto [pw, ph] = parentSize();
    // Content 1000 high in a parent 300 high may lie from -700, its end showing, to 0, its start
    // showing. Content of exactly the parent's size gets 0 for both bounds.
    Boundaries b{pw - getWidth(), ph - getHeight(), 0, 0};
    if (Sprite::defaultScaleX() != 1) {
        b.minX -= fixScaleAdjustX_;
        b.maxX += fixScaleAdjustX_;
        b.minY -= fixScaleAdjustY_;
        b.maxY += fixScaleAdjustY_;
    }
    return b;
}

bool Scroller::isPositionOutOfBounds(double left, double top) const {
    const Boundaries b = scrollBoundaries();
    return left < b.minX || left > b.maxX || top < b.minY || top > b.maxY;
}

std::pair<double, double> Scroller::clipScrollPosition(double left, double top) const {
    const Boundaries b = scrollBoundaries();
    // The maximum is applied last and so wins should the bounds cross, a case std::clamp does not
    // allow.
    left = left < b.minX ? b.minX : left;
    left = left > b.maxX ? b.maxX : left;
    top = top < b.minY ? b.minY : top;
    top = top > b.maxY ? b.maxY : top;
    return {left, top};
}

// A distance of 8 gives about 0.25, and one up to 1 gives 1. Zero is answered apart because its
// negative power is not finite.
double Scroller::bandAttenuation(double d) { return d == 0 ? 1 : std::min(1.0, std::pow(d, -BAND_POWER)); }

void Scroller::updateFrame() {
    if (touchDownFlag_) return;
    const Point3 loc = getLoc();
    if (forceX_ == 0 && forceY_ == 0) {
        // Without the isAnimating() test each frame of the slide would start it anew from the
        // current point.
        if (!isAnimating() && isPositionOutOfBounds(loc.x, loc.y)) {
            const auto [x, y] = clipScrollPosition(loc.x, loc.y);
            scrollTo(x, y, SLIDE_BACK_SECONDS, engine::EaseType::SoftEaseIn);
        }
        return;
    }
    double rate = 1 - friction_;
    // With a friction of 0.1 the force keeps 0.9 of itself per frame, but out of bounds only 0.9 *
    // 0.35 = 0.315: a force of 10 falls to 3.15, 0.99 and 0.31, then drops below the minimum and
    // becomes 0.
    if (isPositionOutOfBounds(loc.x, loc.y)) rate *= OUT_OF_BOUNDS_RATE;
    setLoc(loc.x + forceX_, loc.y + forceY_, loc.z);
    setScrollingForce(forceX_ * rate, forceY_ * rate);
    ajustScrollPosition();
}

void Scroller::touchDownHandler(Event& e) {
    // The first finger keeps the hold; later ones are ignored until it is released or cancelled.
    if (touchDownFlag_) return;
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch) return;
    hold(touch->idx());
}

// Ends both kinds of motion, the glide by its force and the slide by its animation, so that
// neither pulls against the drag.
void Scroller::hold(int touchIndex) {
    setScrollingForce(0, 0);
    touchDownFlag_ = true;
    touchDownIndex_ = touchIndex;
    stopAnimation();
    fadeScrollBars();
}

void Scroller::touchMoveHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || !touchDownFlag_ || touchDownIndex_ != touch->idx() || !getLayer()) return;
    dragBy(touch->touch.moveX, touch->touch.moveY);
}

// The wheel is a whole drag at once: held, moved by its distance, let go, so the list glides
// on, stretches at its ends and slides back as it would under a finger.
void Scroller::mouseWheelHandler(Event& e) {
    const auto* wheel = dynamic_cast<const TouchEvent*>(&e);
    if (!wheel || touchDownFlag_ || !getLayer()) return;
    hold(wheel->idx());
    dragBy(wheel->touch.moveX, wheel->touch.moveY);
    // Only the flags are cleared; the force set by dragBy() remains, and the next frame glides on
    // with it.
    touchDownFlag_ = false;
    wasMoving_ = false;
    e.stop();
}

void Scroller::dragBy(double moveX, double moveY) {
    wasMoving_ = true;
    setScrollingForce(moveX, moveY);
    double dx = forceX_, dy = forceY_;
    const Point3 loc = getLoc();
    const double nx = loc.x + dx, ny = loc.y + dy;
    const Boundaries b = scrollBoundaries();
    const auto [cx, cy] = clipScrollPosition(nx, ny);
    // At the upper bound 0, a move of 8 down overshoots by 8 and is scaled to about 2. The
    // overshoot is measured over both axes together. Only the shift is scaled: forceX_ and forceY_
    // keep the full move for the glide.
    const double attenuation = bandAttenuation(std::hypot(nx - cx, ny - cy));
    if (nx < b.minX || nx > b.maxX) dx = hBounceEnabled_ ? dx * attenuation : 0;
    if (ny < b.minY || ny > b.maxY) dy = vBounceEnabled_ ? dy * attenuation : 0;
    setLoc(loc.x + dx, loc.y + dy, loc.z);
}

// The force is left as the last move set it, which is the speed per frame at which the glide
// begins.
void Scroller::touchUpHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || touchDownIndex_ != touch->idx()) return;
    touchDownFlag_ = false;
    wasMoving_ = false;
}

void Scroller::touchCancelHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || touchDownIndex_ != touch->idx()) return;
    touchDownFlag_ = false;
    wasMoving_ = false;
    touchDownIndex_.reset();
}

void Scroller::fadeScrollBars() {
    if (!scrollBarsEnabled_) return;
    const auto layer = getLayer();
    if (!layer) return;
    const ScrollBarMetrics& m = metrics();
    // The layer's size is that of its viewport, in screen pixels.
    const engine::Viewport& viewport = layer->platformLayer().viewport();
    const double viewW = viewport.width * m.viewScaleX * Sprite::defaultScaleX();
    const double viewH = viewport.height * m.viewScaleY * Sprite::defaultScaleY();
    if (!bar_) bar_ = Sprite::create({{"texture", std::string(kScrollBar)}, {"layer", layer}});
    bar_->setScl(m.scaleX, m.scaleY);
    // An earlier fade may have left the bar's colour at 0, so it is restored before each flash.
    bar_->setColor(1, 1, 1, 1);
    bar_->setVisible(true);
    if (hScrollEnabled_) {
        bar_->setRot(0, 0, 90);
        bar_->setLoc(0, viewH / 2 - m.thickness - m.margin);
    }
    // One sprite serves both axes; with both enabled the vertical placement, made last, is the one
    // shown.
    if (vScrollEnabled_) {
        bar_->setRot(0, 0, 0);
        bar_->setLoc((viewW - m.thickness) / 2, 0);
    }
    // An earlier fade still running would go on darkening the bar just shown.
    if (anim_) anim_->stop();
    anim_ = Animation::create(bar_);
    anim_->wait(1).seekColor(0, 0, 0, 0, 1.5).play();
}

void Scroller::setScrollBarsEnabled(bool value) {
    scrollBarsEnabled_ = value;
    if (bar_) bar_->setVisible(value);
}

void Scroller::fixScale(double adjust, bool horizontal) {
    if (Sprite::defaultScaleX() == 1) return;
    const double z = getLoc().z;
    if (horizontal) {
        fixScaleAdjustX_ = adjust;
        setLoc(adjust, 0, z);
    } else {
        fixScaleAdjustY_ = adjust;
        setLoc(0, adjust, z);
    }
}

// The frame task ends first so that no frame can start another slide. The bar was made in the
// layer rather than as a child, so it is disposed here.
void Scroller::dispose() {
    endFrameTask();
    stopAnimation();
    Component::dispose();
    if (anim_) anim_->stop();
    anim_.reset();
    if (bar_) bar_->dispose();
    bar_.reset();
}

const PropertyTable& Scroller::classProperties() {
    using A = const Arguments&;
    using S = Scroller;
    static const PropertyTable table = [] {
        PropertyTable t = Component::classProperties();
        // An argument that is not a flag counts as false. The setters copy this helper because
        // they outlive the function that builds the table.
        const auto flag = [](A a) { return a[0].flag().value_or(false); };
        t.setter<S>("setParent", [](S& s, A a) { s.setParent(a[0].object<DisplayObject>()); });
        t.setter<S>("setAutoResizing", [flag](S& s, A a) { s.setAutoResizing(flag(a)); });
        t.setter<S>("setHScrollEnabled", [flag](S& s, A a) { s.setHScrollEnabled(flag(a)); });
        t.setter<S>("setVScrollEnabled", [flag](S& s, A a) { s.setVScrollEnabled(flag(a)); });
        t.setter<S>("setHBounceEnabled", [flag](S& s, A a) { s.setHBounceEnabled(flag(a)); });
        t.setter<S>("setVBounceEnabled", [flag](S& s, A a) { s.setVBounceEnabled(flag(a)); });
        t.setter<S>("setScrollBarsEnabled", [flag](S& s, A a) { s.setScrollBarsEnabled(flag(a)); });
        // The fallback numbers here and below equal the members' initial values, so they must
        // change together.
        t.setter<S>("setFriction", [](S& s, A a) { s.setFriction(a.number(0, 0.1)); });
        t.setter<S>("setMaxScrollingForce", [](S& s, A a) { s.setMaxScrollingForce(a.number(0, 100), a.number(1, 100)); });
        t.setter<S>("setMinScrollingForce", [](S& s, A a) { s.setMinScrollingForce(a.number(0, 0.1), a.number(1, 0.1)); });
        return t;
    }();
    return table;
}

}  // namespace sv
