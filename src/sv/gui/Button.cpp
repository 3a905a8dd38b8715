/*
 * Builds a skin with a centred label over it, restyles both from the theme on a display update,
 * and turns touches into down, up, click and cancel events. The touch handlers decide by
 * touching_, touchIndex_ and toggle_, then go through doDownButton and doUpButton, which change
 * selected_ and the current state. A new state marks the display, so updateDisplay later picks up
 * that state's skin and colours. The children must exist before the display and size code can
 * work, hence the early returns there.
 */
#include "sv/gui/Button.h"

#include "sv/display/TextLabel.h"
#include "sv/display/TouchProcessor.h"
#include "sv/gui/Skin.h"

namespace sv {

void Button::initInternal() {
    Component::initInternal();
    // Set before initTheme looks the theme up by name; a themeName parameter still replaces it.
    setThemeName("Button");
}

void Button::createChildren() {
    background_ = Skin::create(getStyle("skinClass"), Skin::text(getStyle("skin")));
    label_ = TextLabel::create();
    label_->setAlign("center", "center");
    const auto [w, h] = background_->getSize();
    label_->setSize(w, h);
    label_->setText(text_);
    addChild(background_);
    addChild(label_);
    // The resize listener is already in place, so a changed size makes resizeHandler lay out both
    // children at once.
    setSize(w, h);
}

void Button::updateDisplay() {
    if (!background_) return;
    Skin::applyColor(*background_, getStyle("skinColor"));
    Skin::setTexture(*background_, Skin::text(getStyle("skin")));
    Skin::applyColor(*label_, getStyle("textColor"));
    if (const auto size = getStyle("textSize").number()) label_->setTextSize(*size);
    if (const auto font = Skin::text(getStyle("font")); !font.empty()) label_->setFont(font);
    // A fixed skin gives the button the size of the texture just applied, so this follows
    // setTexture.
    if (!skinResizable_) {
        const auto [w, h] = Skin::textureSize(*background_);
        setSize(w, h);
    }
}

void Button::resizeHandler(Event&) {
    if (!background_) return;
    Skin::setSize(*background_, getWidth(), getHeight());
    Skin::placeTopLeft(*background_, 0, 0);
    const auto pad = Skin::padding(getStyle("textPadding"));
    // A button 200 wide with 10 left and 20 right padding gives a label 170 wide, placed at x 10.
    label_->setSize(getWidth() - pad.left - pad.right, getHeight() - pad.top - pad.bottom);
    Skin::placeTopLeft(*label_, pad.left, pad.top);
}

void Button::setText(const std::string& text) {
    text_ = text;
    if (label_) label_->setText(text);
}

void Button::setSkinResizable(bool value) {
    skinResizable_ = value;
    invalidateDisplay();
}

void Button::doDownButton() {
    if (selected_) return;
    selected_ = true;
    setCurrentState(STATE_SELECTED);
    dispatchEvent(EVENT_BUTTON_DOWN);
}

void Button::doUpButton() {
    if (!selected_) return;
    selected_ = false;
    setCurrentState(STATE_NORMAL);
    dispatchEvent(EVENT_BUTTON_UP);
}

void Button::touchDownHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    // A push button ignores a second finger while one holds it; a toggle takes each new touch.
    if (!touch || (touching_ && !toggle_)) return;
    e.stop();
    touchIndex_ = touch->idx();
    touching_ = true;
    if (toggle_ && selected_) {
        doUpButton();
    } else {
        doDownButton();
    }
}

void Button::touchUpHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || touch->idx() != touchIndex_) return;
    e.stop();
    if (touching_ && !toggle_) {
        touching_ = false;
        doUpButton();
        dispatchEvent(EVENT_CLICK);
    }
}

void Button::touchMoveHandler(Event& e) {
    const auto* touch = dynamic_cast<const TouchEvent*>(&e);
    if (!touch || touch->idx() != touchIndex_) return;
    e.stop();
    if (!touching_ || hitTestWorld(touch->x(), touch->y())) return;
    // Once the finger has left, coming back does not press again and the touch-up makes no click.
    touching_ = false;
    if (!toggle_) {
        doUpButton();
        dispatchEvent(EVENT_CANCEL);
    }
}

void Button::touchCancelHandler(Event&) {
    if (toggle_) return;
    touching_ = false;
    doUpButton();
    dispatchEvent(EVENT_CANCEL);
}

void Button::enabledChangedHandler(Event&) {
    if (isEnabled()) return;
    // Forgets the held touch, so a touch-up that still arrives makes no click.
    touching_ = false;
    touchIndex_ = 0;
}

const PropertyTable& Button::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = Component::classProperties();
        t.setter<Button>("setText", [](Button& b, A a) {
            if (const auto* text = a[0].text()) b.setText(*text);
        });
        t.setter<Button>("setToggle", [](Button& b, A a) { b.setToggle(a[0].flag().value_or(false)); });
        t.setter<Button>("setSkinResizable", [](Button& b, A a) { b.setSkinResizable(a[0].flag().value_or(true)); });
        return t;
    }();
    return table;
}

}  // namespace sv
