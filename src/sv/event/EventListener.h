#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sv/event/Event.h"
#include "sv/event/EventCallback.h"

namespace sv {

// Whether two weak pointers were made from the same object (or are both empty), whether or
// not it still lives.
inline bool sameObject(const std::weak_ptr<Object>& a, const std::weak_ptr<Object>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// One registration on a dispatcher: identified by (type, callback, source). The source is held
// weakly, as it is usually the object that owns the dispatcher or is owned by it.
class EventListener {
public:
    EventListener(std::string_view eventType, EventCallback eventCallback, std::weak_ptr<Object> eventSource = {},
                  int eventPriority = Event::PRIORITY_DEFAULT)
        : type(eventType),
          callback(std::move(eventCallback)),
          source(std::move(eventSource)),
          priority(eventPriority) {}

    bool hasSource() const { return !sameObject(source, {}); }
    bool is(std::string_view eventType, const EventCallback& eventCallback,
            const std::weak_ptr<Object>& eventSource) const {
        return type == eventType && callback == eventCallback && sameObject(source, eventSource);
    }

    // Calls the callback, with the source when there is one; the source is kept alive for the
    // call. A listener whose source has gone has nobody left to call, and calls nothing.
    void call(Event& event) const;

    std::string type;
    EventCallback callback;
    std::weak_ptr<Object> source;
    int priority;
};

}  // namespace sv
