/*
 * Tells a listener registered without a source from one whose source has died, though both would
 * lock to null.
 */
#include "sv/event/EventListener.h"

namespace sv {

void EventListener::call(Event& event) const {
    if (!hasSource()) {
        assertThat(!callback.needsSource());
        callback(nullptr, event);
        return;
    }
    const std::shared_ptr<Object> held = source.lock();
    if (held) callback(held.get(), event);
}

}  // namespace sv
