/*
 * Shows up to three images for the normal, pressed and disabled look and turns touches into button
 * events, sound and clicks. readParams fills the images once the component is set up; afterwards
 * doDownButton and doUpButton swap them, while enable and disable change them along with the
 * current state, which the touch handlers check before acting. selected_ is the down state,
 * touching_ with touchIndex_ the finger being followed. Bounce and colour effects are remembered
 * in flags, so a press can stop them and a release can start them again. These swaps end with
 * readdOverlays, because a newly added image would otherwise cover the overlays.
 */
#include "sv/gui/Button2.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>

#include "engine/core/SystemClock.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/gui/ButtonSound.h"
#include "sv/gui/Scroller.h"

namespace sv {
namespace {

// Keys that readParams applies itself; another key is checked against the class chain's setters
// before the warning.
constexpr std::array<std::string_view, 9> kOwnKeys = {
    "layer", "image", "imagePressed", "imageDisabled", "enabled", "x", "y", "onClick", "autoPlayButtonSound"};

// Null for a missing image or one that is no Sprite, which makes the callers skip the bounce and
// colour effects.
std::shared_ptr<Sprite> asSprite(const std::shared_ptr<DisplayObject>& o) { return std::dynamic_pointer_cast<Sprite>(o); }

}  // namespace

std::shared_ptr<Button2> Button2::create(const Params& params) {
    // Made without parameters, so the generic set-up applies none of them and readParams alone
    // decides what each key does.
    auto button = make<Button2>();
    button->readParams(params);
    return button;
}

void Button2::readParams(const Params& params) {
    const auto object = [&](std::string_view key) -> std::shared_ptr<DisplayObject> {
        const auto* v = params.find(key);
        return v ? v->object<DisplayObject>() : nullptr;
    };
    const auto number = [&](std::string_view key) {
        const auto* v = params.find(key);
        return v ? v->number().value_or(0) : 0.0;
    };
    const auto flag = [&](std::string_view key) -> std::optional<bool> {
        const auto* v = params.find(key);
        return v ? v->flag() : std::nullopt;
    };
    if (const auto* v = params.find("layer")) {
        if (const auto layer = v->object<Layer>()) {
            setLayer(layer);
            layer->setTouchEnabled(true);
        }
    }
    image_ = object("image");
    imagePressed_ = object("imagePressed");
    imageDisabled_ = object("imageDisabled");
    hide(imagePressed_);
    hide(imageDisabled_);
    if (image_) {
        // An image 100 wide with a default x scale of 0.5 gives a button 50 wide.
        setSize(image_->getWidth() * Sprite::defaultScaleX(), image_->getHeight() * Sprite::defaultScaleY());
        addChild(image_);
    }
    setLoc(number("x"), number("y"));
    if (const auto* v = params.find("onClick")) {
        if (const auto* f = v->as<EventCallback>()) {
            setOnClick(*f);
        } else if (const auto* g = v->as<std::function<void(Event&)>>()) {
            setOnClick(*g);
        }
    }
    autoPlayButtonSound_ = flag("autoPlayButtonSound").value_or(true);
    // A missing key is an empty optional, which does not equal false, so the button stays enabled.
    if (flag("enabled") == false) disable();
    // The button applies only its own keys and leaves the rest of its class chain's keys
    // aside on purpose; a key that nothing in the chain knows is a typo and is told.
    for (const auto& entry : params) {
        const std::string_view key = entry.first;
        if (std::find(kOwnKeys.begin(), kOwnKeys.end(), key) == kOwnKeys.end() && !PropertyUtil::hasSetter(*this, key))
            PropertyUtil::warnUnknownKey(*this, key);
    }
}

void Button2::show(const std::shared_ptr<DisplayObject>& img) {
    if (!img) return;
    addChild(img);
    img->setVisible(true);
}

void Button2::hide(const std::shared_ptr<DisplayObject>& img) {
    if (!img) return;
    removeChild(img);
    img->setVisible(false);
}

void Button2::setScale(double x, double y) { setScl(x, y, getScl().z); }

void Button2::readdOverlays(bool restore) {
    // A copy is walked, because removing and adding dispatch events whose listeners may change
    // overlays_.
    for (const auto& overlay : std::vector(overlays_)) {
        const int priority = overlay->getPriority();
        overlay->setPriority(0);
        removeChild(overlay);
        addChild(overlay);
        if (restore) overlay->setPriority(priority);
    }
}

void Button2::enable() {
    show(image_);
    // White undoes the tint that disableWithColor leaves on the image.
    if (image_) image_->setColor(1, 1, 1, 1);
    hide(imagePressed_);
    hide(imageDisabled_);
    setCurrentState(STATE_NORMAL);
    readdOverlays(false);
}

// Works through the state, not the enabled flag: the touch handlers return early on
// STATE_DISABLED. The pressed image is taken away just for a permanent disable.
void Button2::disable(bool permanent) {
    hide(image_);
    show(imageDisabled_);
    setCurrentState(STATE_DISABLED);
    if (permanent) hide(imagePressed_);
    readdOverlays(false);
}

void Button2::disableWithColor(double r, double g, double b, double a) {
    setCurrentState(STATE_DISABLED);
    if (image_) image_->setColor(r, g, b, a);
}

void Button2::setButtonImage(const std::shared_ptr<DisplayObject>& img) {
    if (image_) removeChild(image_);
    image_ = img;
    if (image_) addChild(image_);
}

void Button2::replaceHidden(std::shared_ptr<DisplayObject>& slot, const std::shared_ptr<DisplayObject>& img) {
    if (slot) removeChild(slot);
    slot = img;
    if (img) {
        addChild(img);
        img->setVisible(false);
    }
}

void Button2::setButtonImagePressed(const std::shared_ptr<DisplayObject>& img) { replaceHidden(imagePressed_, img); }

void Button2::setButtonImageDisabled(const std::shared_ptr<DisplayObject>& img) { replaceHidden(imageDisabled_, img); }

void Button2::doDownButton() {
    if (selected_) return;
    selected_ = true;
    setCurrentState(STATE_SELECTED);
    dispatchEvent(EVENT_BUTTON_DOWN);
    // Without a pressed image the normal one stays and keeps its effect. With one, the bounce
    // moves to the pressed image while isBouncing_ stays set, so doUpButton can start it again on
    // the normal one.
    if (imagePressed_) {
        if (const auto sprite = asSprite(image_)) {
            if (isBouncing_) {
                sprite->stopBounce();
            } else if (isTransformColor_) {
                sprite->stopAutoTransformColor();
            }
        }
        hide(image_);
        if (const auto pressed = asSprite(imagePressed_); pressed && isBouncing_) pressed->bounce(bounceForce_);
        show(imagePressed_);
    }
    hide(imageDisabled_);
    readdOverlays(true);
}

void Button2::doUpButton() {
    if (!selected_) return;
    selected_ = false;
    setCurrentState(STATE_NORMAL);
    dispatchEvent(EVENT_BUTTON_UP);
    if (const auto sprite = asSprite(image_)) {
        if (isBouncing_) {
            sprite->bounce(bounceForce_);
        } else if (isTransformColor_) {
            sprite->autoTransformColor();
        }
    }
    show(image_);
    if (const auto pressed = asSprite(imagePressed_)) pressed->stopBounce();
    hide(imagePressed_);
    readdOverlays(true);
}

void Button2::reposition(double x, double y) { setLoc(x, y, getLoc().z); }

void Button2::addOverlayChild(const std::shared_ptr<DisplayObject>& child) {
    if (!child) return;
    addChild(child);
    overlays_.push_back(child);
}

// Drops the entry from the list; the object stays a child of the button but is no longer lifted
// above the images.
void Button2::removeOverlayChild(const std::shared_ptr<DisplayObject>& child) { std::erase(overlays_, child); }

void Button2::playButtonSound() {
    if (!autoPlayButtonSound_) return;
    if (const auto& audio = gameAudio()) audio->playButtonSound();
}

void Button2::click() {
    playButtonSound();
    dispatchEvent(EVENT_CLICK);
}

void Button2::bounce(int force) {
    bounceForce_ = force;
    isBouncing_ = true;
    if (const auto sprite = asSprite(image_)) sprite->bounce(force);
}

void Button2::autoTransformColor() {
    isTransformColor_ = true;
    if (const auto sprite = asSprite(image_)) sprite->autoTransformColor();
}

void Button2::expandTouchArea(double scaleWidth, double scaleHeight) {
    // Grows from the current size, so calls add up: with a default scale of 1, width 100 becomes
    // 130 and a second call makes it 169.
    setSize(getWidth() * scaleWidth * Sprite::defaultScaleX(), getHeight() * scaleHeight * Sprite::defaultScaleY());
}

void Button2::releaseOverlays() {
    while (!overlays_.empty()) {
        const auto overlay = overlays_.front();
        // Taken off the list before its disposal, so code run by dispose does not meet it there;
        // the local pointer keeps it alive.
        overlays_.erase(overlays_.begin());
        overlay->dispose();
    }
}

void Button2::destroy() {
    for (auto* img : {&image_, &imagePressed_, &imageDisabled_}) {
        if (*img) (*img)->setLayer(nullptr);
        img->reset();
    }
    releaseOverlays();
}

void Button2::dispose() {
    if (const auto sprite = asSprite(image_)) {
        if (isBouncing_) {
            sprite->endBounce();
        } else if (isTransformColor_) {
            sprite->endAutoTransformColor();
        }
    }
    releaseOverlays();
    Component::dispose();
}

void Button2::setEnabled(bool value) {
    if (!value) touching_ = false;
    Component::setEnabled(value);
}

void Button2::touchDownHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || isDisabledState()) return;
    const auto container = getContainer();
    // Returns before stop(), so a touch on a gliding list is left unstopped and starts no press.
    if (container && container->isScrolling()) return;
    if (touching_ && !toggle_) return;
    e.stop();
    if (container) {
        touchTime_ = engine::systemClock().seconds();
        touchPosX_ = touch->x();
        touchPosY_ = touch->y();
    }
    touchIndex_ = touch->idx();
    touching_ = true;
    if (toggle_ && selected_) {
        // A forced toggle that is down stays down, and the tap makes no click.
        if (forceToggle_) return;
        doUpButton();
    } else {
        doDownButton();
    }
    if (toggle_) click();
}

void Button2::touchUpHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    // While a finger is held, other fingers are ignored; with none held the event is stopped and
    // nothing more happens.
    if (!touch || isDisabledState() || (touching_ && touch->idx() != touchIndex_)) return;
    e.stop();
    if (!touching_ || toggle_) return;
    touching_ = false;
    doUpButton();
    if (!getContainer()) {
        click();
        return;
    }
    // Down at second 10 and up at 11 is in time, up at 12 is not. Offsets of 3 and 4 are 5 units
    // apart and near; 5 and 4 give about 6.4 and are too far. With no recorded time there is no
    // click.
    const bool inTime = touchTime_ && engine::systemClock().seconds() - *touchTime_ <= CLICK_SECONDS;
    const bool near = std::hypot(touch->x() - touchPosX_, touch->y() - touchPosY_) <= CLICK_DISTANCE;
    const bool clicks = inTime && near;
    touchTime_.reset();
    touchPosX_ = touchPosY_ = 0;
    if (clicks) click();
}

void Button2::touchMoveHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || isDisabledState() || (touching_ && touch->idx() != touchIndex_)) return;
    e.stop();
    if (!touching_ || hitTestWorld(touch->x(), touch->y())) return;
    touching_ = false;
    if (!toggle_) doUpButton();
    dispatchEvent(EVENT_CANCEL);
}

// Toggles ignore a cancel, since their state outlasts the touch; a push button reports it even
// when it was not down.
void Button2::touchCancelHandler(Event*) {
    if (isDisabledState() || toggle_) return;
    touching_ = false;
    if (selected_) doUpButton();
    dispatchEvent(EVENT_CANCEL);
}

}  // namespace sv
