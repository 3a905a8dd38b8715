/*
 * Puts a themed background behind a component: createChildren builds it from the style,
 * updateDisplay recolours and retextures it, and resizeHandler stretches it over the whole panel.
 */
#include "sv/gui/Panel.h"

#include "sv/gui/Skin.h"

namespace sv {

void Panel::initInternal() {
    Component::initInternal();
    setThemeName("Panel");
}

void Panel::createChildren() {
    background_ = Skin::create(getStyle("backgroundSkinClass"), Skin::text(getStyle("backgroundSkin")));
    addChild(background_);
}

void Panel::updateDisplay() {
    if (!background_) return;
    Skin::applyColor(*background_, getStyle("backgroundColor"));
    Skin::setTexture(*background_, Skin::text(getStyle("backgroundSkin")));
}

void Panel::resizeHandler(Event& e) {
    if (!background_) return;
    // An event that carries no ResizeData gives null, and the current size is used.
    const auto* size = std::any_cast<ResizeData>(&e.data);
    const double w = size ? size->newWidth : getWidth(), h = size ? size->newHeight : getHeight();
    Skin::setSize(*background_, w, h);
    Skin::placeTopLeft(*background_, 0, 0);
}

}  // namespace sv
