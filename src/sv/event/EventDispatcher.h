#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "sv/event/Event.h"
#include "sv/event/EventListener.h"
#include "sv/lang/Class.h"

namespace sv {

// Keeps listeners ordered by priority (lowest first, equal ones in registration order) and
// calls those of an event's type until one of them stops it.
//
// A dispatcher is a shared object (std::make_shared): a dispatch holds it for its whole run,
// so a listener may drop the last owner of the dispatcher, dispose it or clear it, and the
// dispatch ends normally. The listener list does not change shape while a dispatch runs: a
// listener removed during it is marked and no longer called, and taken out when the last
// dispatch on this dispatcher ends; one added during it joins the list then, so it is first
// called by the next dispatch. Lookups (hasEventListener, a repeated add) see both at once.
//
// An event given by reference must outlive the dispatch; one that belongs to an object a
// listener may dispose is dispatched through a shared pointer, which the dispatch holds.
class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // False, changing nothing, when (type, callback, source) is registered already, whatever
    // its priority. An operation of a class as callback needs a source.
    bool addEventListener(std::string_view type, EventCallback callback, std::weak_ptr<Object> source = {},
                          int priority = Event::PRIORITY_DEFAULT);
    // Removes the first listener with exactly this type, callback and source.
    bool removeEventListener(std::string_view type, const EventCallback& callback,
                             const std::weak_ptr<Object>& source = {});
    // Whether any listener of the type is registered.
    bool hasEventListener(std::string_view type) const;
    // Whether exactly (type, callback, source) is registered; no source matches only
    // listeners without one.
    bool hasEventListener(std::string_view type, const EventCallback& callback,
                          const std::weak_ptr<Object>& source = {}) const;

    // Data that is given replaces the event's; without it the event keeps what it had.
    void dispatchEvent(Event& event, std::any data = {});
    void dispatchEvent(const std::shared_ptr<Event>& event, std::any data = {});
    // By name, through the one event kept per name for the whole program. While the dispatch
    // runs that event is out of the cache, so a nested dispatch of the name gets one of its own.
    void dispatchEvent(std::string_view type, std::any data = {});

    void clearEventListeners();

    // The event kept for dispatches of this name, null when there is none (or it is in use).
    static std::shared_ptr<const Event> cachedEvent(std::string_view type);

private:
    struct Entry {
        EventListener listener;
        bool removed = false;
    };
    class Dispatching;

    void insertInOrder(EventListener listener);
    void settle();

    std::vector<Entry> eventlisteners_;
    std::vector<EventListener> joining_;
    int dispatchDepth_ = 0;
    bool anyRemoved_ = false;
};

}  // namespace sv
