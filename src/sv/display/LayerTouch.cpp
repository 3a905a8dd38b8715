/*
 * Ties a layer to its scene and to the router that brings it the scene's touches. The router
 * appears at the first setTouchEnabled(true) and follows the layer from scene to scene, while a
 * count of touches in progress decides when the registered buttons are reset.
 */
#include <algorithm>

#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/TouchProcessor.h"

namespace sv {

void Layer::setScene(const std::shared_ptr<Scene>& scene) {
    const auto old = scene_.lock();
    if (old == scene) return;
    // Also keeps the layer alive while the old scene drops its reference.
    const auto self = sharedFromThis<Layer>();
    // Recorded first: the scene's addChild and removeChild come back here and find it done.
    scene_ = scene;
    if (old) old->removeChild(self);
    if (scene) scene->addChild(self);
    if (touchProcessor_) touchProcessor_->setEventSource(scene);
}

void Layer::setTouchEnabled(bool value) {
    if (value == isTouchEnabled()) return;
    DisplayObject::setTouchEnabled(value);
    if (value && !touchProcessor_) {
        touchProcessor_ = std::make_shared<TouchProcessor>(sharedFromThis<Layer>());
        touchProcessor_->setEventSource(scene_.lock());
    }
    if (touchProcessor_) touchProcessor_->setEnabled(value);
}

void Layer::setTouchProcessor(std::shared_ptr<TouchProcessor> router) {
    if (touchProcessor_) touchProcessor_->dispose();
    touchProcessor_ = std::move(router);
}

void Layer::touchEnded() {
    // From 2 touches this leaves 1 and resets nothing; from 1, or from 0, it leaves 0 and
    // releases.
    touchCount_ = std::max(touchCount_ - 1, 0);
    if (touchCount_ == 0) onTouchReleased();
}

void Layer::addButton(const std::shared_ptr<DisplayObject>& button) {
    if (!button) return;
    if (!button->getLayer()) button->setLayer(sharedFromThis<Layer>());
    buttons_.push_back(button);
}

void Layer::onTouchReleased() {
    // A copy, so that a handler may add buttons during the loop.
    for (const auto& button : std::vector(buttons_)) {
        if (auto* releasable = dynamic_cast<TouchReleasable*>(button.get())) releasable->touchCancelHandler(nullptr);
    }
}

}  // namespace sv
