/*
 * Gives a component its own touch-enabled layer, starts it at the layer's view size and renumbers
 * drawing priorities after each layout. The layer is created during initialisation, and setting
 * the scene goes through it, so initialisation must come first.
 */
#include "sv/gui/View.h"

#include "sv/display/Layer.h"
#include "sv/display/Scene.h"

namespace sv {
namespace {

// Depth first from `next`: a group before its children, children in their order.
int renumber(DisplayObject& object, int next) {
    // The qualified call bypasses any override, leaving the numbering to this walk. A group
    // numbered 1 holding a group with one child and then a sprite gives 2, 3 and 4.
    object.DisplayObject::setPriority(next++);
    if (object.isGroup()) {
        for (const auto& child : static_cast<Group&>(object).getChildren()) next = renumber(*child, next);
    }
    return next;
}

}  // namespace

std::shared_ptr<View> View::create(const Params& params) { return make<View>(params); }

void View::initInternal() {
    layer_ = Layer::create();
    layer_->setTouchEnabled(true);
    Component::initInternal();
    setLayer(layer_);
    setSize(layer_->getViewWidth(), layer_->getViewHeight());
}

void View::setScene(const std::shared_ptr<Scene>& scene) { layer_->setScene(scene); }

void View::updateLayout() {
    Component::updateLayout();
    // Numbering restarts at 1 on every layout, overwriting priorities set elsewhere on the view's
    // descendants while the flag is on.
    if (priorityUpdateEnabled_) renumber(*this, 1);
}

const PropertyTable& View::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = Component::classProperties();
        t.setter<View>("setScene", [](View& v, A a) { v.setScene(a[0].object<Scene>()); });
        t.setter<View>("setPriorityUpdateEnabled",
                       [](View& v, A a) { v.setPriorityUpdateEnabled(a[0].flag().value_or(false)); });
        return t;
    }();
    return table;
}

}  // namespace sv
