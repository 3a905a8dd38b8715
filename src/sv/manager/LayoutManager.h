#pragma once

#include <memory>

#include "sv/util/PriorityQueue.h"

namespace engine {
class Action;
}

namespace sv {

class Component;

// The validation of changed widgets: marked components wait in two queues, display and
// layout, each ordered by nest level (a component after the first queued one that lies deeper
// than it), and a per-frame pass validates every display, then every layout. The queues hold
// their components weakly, and a component leaves them when it is disposed or destroyed, so a
// queued validation never outlives its component.
namespace LayoutManager {

void invalidateDisplay(Component& component);
void invalidateLayout(Component& component);
// Takes the component out of both queues.
void forget(const Component& component);
// One pass: the display queue until empty (entries queued meanwhile included), then the
// layout queue; a display marked during the layout step waits for the next pass.
void validate();
// Both queues, in order (tests and the pass read them).
std::size_t displayQueueSize();
std::size_t layoutQueueSize();
std::shared_ptr<Component> displayQueueAt(std::size_t i);
std::shared_ptr<Component> layoutQueueAt(std::size_t i);
// The nest-level order: positive exactly when a lies shallower than b.
int compareNestLevel(const Component& a, const Component& b);

}  // namespace LayoutManager
}  // namespace sv
