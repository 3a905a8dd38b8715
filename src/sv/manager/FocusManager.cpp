/*
 * Creates one focus manager on first use and moves the focus between components, announcing both
 * sides of a change.
 */
#include "sv/manager/FocusManager.h"

#include "sv/gui/Component.h"

namespace sv {

namespace {

// Set once the manager is destroyed at exit, for components disposed after it.
bool managerGone = false;

struct Holder {
    ~Holder() { managerGone = true; }
    std::shared_ptr<FocusManager> manager = std::make_shared<FocusManager>();
};

}  // namespace

std::shared_ptr<FocusManager> FocusManager::current() {
    if (managerGone) return nullptr;
    static Holder holder;
    return holder.manager;
}

FocusManager& FocusManager::instance() { return *current(); }

void FocusManager::setFocus(const std::shared_ptr<Component>& component) {
    const auto old = focus_.lock();
    if (old == component) return;
    if (component && !component->isFocusEnabled()) return;
    // Sent before focus_ changes, so listeners still get the old component from getFocus; focusIn
    // follows once the new one is stored.
    if (old) old->dispatchEvent(Component::EVENT_FOCUS_OUT);
    focus_ = component;
    if (component) component->dispatchEvent(Component::EVENT_FOCUS_IN);
}

}  // namespace sv
