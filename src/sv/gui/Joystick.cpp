/*
 * Turns a touch into a knob position, a rate per axis and a direction. The touch handlers bring
 * world coordinates into the joystick's own space with toOwn and hand them to updateKnob, which
 * limits the point by mode, moves the knob and sends the event. The geometry is measured from
 * getCenterLoc, half the current size. One touch is followed at a time, through touchDownFlag_ and
 * touchIndex_.
 */
#include "sv/gui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "sv/display/Sprite.h"
#include "sv/display/TouchProcessor.h"
#include "sv/gui/Skin.h"

namespace sv {

void Joystick::initInternal() {
    Component::initInternal();
    setThemeName("Joystick");
    // One event object is made here and passed to each dispatch in updateKnob.
    changedEvent_ = std::make_shared<Event>(EVENT_STICK_CHANGED);
}

void Joystick::createChildren() {
    baseSprite_ = Sprite::create(Skin::text(getStyle("baseSkin")));
    knobSprite_ = Sprite::create(Skin::text(getStyle("knobSkin")));
    Skin::placeTopLeft(*baseSprite_, 0, 0);
    Skin::placeTopLeft(*knobSprite_, 0, 0);
    addChild(baseSprite_);
    addChild(knobSprite_);
    // The size must be set before setCenterKnob, which halves it to find the centre.
    setSize(baseSprite_->getWidth(), baseSprite_->getHeight());
    setCenterKnob();
}

void Joystick::updateDisplay() {
    Skin::applyColor(*baseSprite_, getStyle("baseColor"));
    Skin::applyColor(*knobSprite_, getStyle("knobColor"));
    Skin::setTexture(*baseSprite_, Skin::text(getStyle("baseSkin")));
    Skin::setTexture(*knobSprite_, Skin::text(getStyle("knobSkin")));
    setSize(baseSprite_->getWidth(), baseSprite_->getHeight());
}

void Joystick::setCenterKnob() {
    const auto [cx, cy] = getCenterLoc();
    knobSprite_->setPos(cx, cy);
}

std::pair<double, double> Joystick::getKnobLoc() const { return knobSprite_->getPos(); }

std::pair<double, double> Joystick::getKnobInputRate(double x, double y) const {
    const auto [cx, cy] = getCenterLoc();
    // With a centre of 50, x = 75 gives 0.5 and x = 0 gives -1. An axis of zero size gives 0
    // instead of dividing by zero.
    return {cx != 0 ? (x - cx) / cx : 0, cy != 0 ? (y - cy) / cy : 0};
}

std::string_view Joystick::getStickDirection() const {
    const auto [x, y] = getKnobLoc();
    return getStickDirection(x, y);
}

std::string_view Joystick::getStickDirection(double x, double y) const {
    const auto [cx, cy] = getCenterLoc();
    if (x == cx && y == cy) return STICK_CENTER;
    // The angle is taken from the vertical, so its sine is the larger when the sideways offset is.
    // From centre (50, 50), the point (80, 60) is 30 across and 10 down, which gives right.
    const double b = std::atan2(std::fabs(x - cx), std::fabs(y - cy));
    if (std::cos(b) < std::sin(b)) return x < cx ? STICK_LEFT : STICK_RIGHT;
    return y < cy ? STICK_TOP : STICK_BOTTOM;
}

std::pair<double, double> Joystick::getKnobNewLoc(double x, double y) const {
    // Any mode text other than "digital" is handled as analog.
    return stickMode_ == MODE_DIGITAL ? getKnobNewLocForDigital(x, y) : getKnobNewLocForAnalog(x, y);
}

std::pair<double, double> Joystick::getKnobNewLocForAnalog(double x, double y) const {
    const auto [cx, cy] = getCenterLoc();
    // Absolute offsets keep the angle within 0 to 90 degrees, so rx and ry are not negative and
    // the clamp limits stay in order. With centre (50, 50), the point (110, 110) is at 45 degrees
    // and comes back as about (85.4, 85.4).
    const double a = std::atan2(std::fabs(y - cy), std::fabs(x - cx));
    const double rx = cx * std::cos(a), ry = cy * std::sin(a);
    return {std::clamp(x, cx - rx, cx + rx), std::clamp(y, cy - ry, cy + ry)};
}

std::pair<double, double> Joystick::getKnobNewLocForDigital(double x, double y) const {
    const auto [cx, cy] = getCenterLoc();
    const double r = rangeOfCenterRate_;
    // Both axes must lie strictly inside the central zone. With a centre of 50 and a rate of 0.5
    // that is 25 to 75, so (80, 60) is outside and snaps to (100, 50).
    if (cx - cx * r < x && x < cx + cx * r && cy - cy * r < y && y < cy + cy * r) return {cx, cy};
    const double a = std::atan2(std::fabs(y - cy), std::fabs(x - cx));
    if (std::cos(a) > std::sin(a)) return {x < cx ? 0 : getWidth(), cy};
    return {cx, y < cy ? 0 : getHeight()};
}

void Joystick::updateKnob(double x, double y) {
    // Compared as the knob will hold it, so that a point that maps to where the knob already
    // stands sends nothing.
    const auto [wantX, wantY] = getKnobNewLoc(x, y);
    const double newX = static_cast<float>(wantX), newY = static_cast<float>(wantY);
    const auto [oldX, oldY] = getKnobLoc();
    if (newX == oldX && newY == oldY) return;
    knobSprite_->setPos(newX, newY);
    StickChange change;
    std::tie(change.oldX, change.oldY) = getKnobInputRate(oldX, oldY);
    std::tie(change.newX, change.newY) = getKnobInputRate(newX, newY);
    change.direction = std::string(getStickDirection(newX, newY));
    // The handlers set touchDownFlag_ before calling updateKnob, so a release reports false here.
    change.down = touchDownFlag_;
    dispatchEvent(changedEvent_, change);
}

std::pair<double, double> Joystick::toOwn(double worldX, double worldY) const {
    const auto inverse = prop().worldTransform().inverse();
    // A transform without an inverse leaves the point in world coordinates.
    if (!inverse) return {worldX, worldY};
    const auto p = inverse->apply({static_cast<float>(worldX), static_cast<float>(worldY)});
    return {p.x, p.y};
}

void Joystick::touchDownHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    // A second finger is ignored while the first is held.
    if (!touch || touchDownFlag_) return;
    const auto [x, y] = toOwn(touch->x(), touch->y());
    touchIndex_ = touch->idx();
    touchDownFlag_ = true;
    updateKnob(x, y);
}

void Joystick::touchMoveHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || !touchDownFlag_ || touch->idx() != touchIndex_) return;
    const auto [x, y] = toOwn(touch->x(), touch->y());
    updateKnob(x, y);
}

void Joystick::touchUpHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || !touchDownFlag_ || touch->idx() != touchIndex_) return;
    touchDownFlag_ = false;
    const auto [cx, cy] = getCenterLoc();
    updateKnob(cx, cy);
}

// Unlike a release, this bypasses updateKnob, so no stickChanged event is sent, and it acts
// whatever the index of the touch.
void Joystick::touchCancelHandler(Event&) {
    touchDownFlag_ = false;
    setCenterKnob();
}

const PropertyTable& Joystick::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = Component::classProperties();
        t.setter<Joystick>("setStickMode", [](Joystick& j, A a) {
            if (const auto* mode = a[0].text()) j.setStickMode(*mode);
        });
        return t;
    }();
    return table;
}

}  // namespace sv
