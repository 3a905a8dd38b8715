#include "sv/manager/FocusManager.h"

#include "sv/gui/Component.h"

namespace sv {

FocusManager& FocusManager::instance() {
    static const std::shared_ptr<FocusManager> manager = std::make_shared<FocusManager>();
    return *manager;
}

void FocusManager::setFocus(const std::shared_ptr<Component>& component) {
    const auto old = focus_.lock();
    if (old == component) return;
    if (component && !component->isFocusEnabled()) return;
    if (old) old->dispatchEvent(Component::EVENT_FOCUS_OUT);
    focus_ = component;
    if (component) component->dispatchEvent(Component::EVENT_FOCUS_IN);
}

}  // namespace sv
