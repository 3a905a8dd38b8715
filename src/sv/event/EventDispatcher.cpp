/*
 * Runs dispatches over a listener list that keeps its shape while dispatchDepth_ is above 0.
 * During that time an added listener waits in joining_ and a removed one is only marked; the guard
 * object of the outermost dispatch then calls settle, which drops the marked entries and merges
 * the waiting ones. The other dispatch forms end in the one taking an Event by reference; the form
 * by name borrows its event from a program-wide cache and puts it back afterwards.
 */
#include "sv/event/EventDispatcher.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "sv/util/Failure.h"

namespace sv {
namespace {

using EventCache = std::map<std::string, std::shared_ptr<Event>, std::less<>>;

// Never destroyed, for the same reason as every registry that dispatches may reach during exit:
// dispatchers owned by other static objects can still dispatch while statics are torn down.
EventCache& eventCache() {
    static auto* const cache = new EventCache();
    return *cache;
}

}  // namespace

// Counts the dispatches under way; the last one to end puts the list in shape, even when a
// listener's error ends it.
class EventDispatcher::Dispatching {
public:
    explicit Dispatching(EventDispatcher& dispatcher) : dispatcher_(dispatcher) { ++dispatcher_.dispatchDepth_; }
    Dispatching(const Dispatching&) = delete;
    Dispatching& operator=(const Dispatching&) = delete;
    ~Dispatching() {
        if (--dispatcher_.dispatchDepth_ == 0) dispatcher_.settle();
    }

private:
    EventDispatcher& dispatcher_;
};

bool EventDispatcher::addEventListener(std::string_view type, EventCallback callback, std::weak_ptr<Object> source,
                                       int priority) {
    assertThat(!type.empty());
    assertThat(static_cast<bool>(callback));
    // An expired source still differs from an empty one, so this rejects only a source that was
    // never given.
    assertThat(!callback.needsSource() || !sameObject(source, {}));
    if (hasEventListener(type, callback, source)) return false;
    EventListener listener(type, std::move(callback), std::move(source), priority);
    if (dispatchDepth_ > 0) {
        // Inserting into eventlisteners_ could reallocate it and leave a running walk with a
        // dangling entry reference.
        joining_.push_back(std::move(listener));
    } else {
        insertInOrder(std::move(listener));
    }
    return true;
}

bool EventDispatcher::removeEventListener(std::string_view type, const EventCallback& callback,
                                          const std::weak_ptr<Object>& source) {
    assertThat(!type.empty());
    assertThat(static_cast<bool>(callback));
    for (auto it = eventlisteners_.begin(); it != eventlisteners_.end(); ++it) {
        // Marked entries count as gone, so a listener removed and added again within one dispatch
        // waits in joining_ and ends up behind its equals in priority.
        if (it->removed || !it->listener.is(type, callback, source)) continue;
        if (dispatchDepth_ > 0) {
            it->removed = true;
            anyRemoved_ = true;
        } else {
            eventlisteners_.erase(it);
        }
        return true;
    }
    const auto joining = std::find_if(joining_.begin(), joining_.end(), [&](const EventListener& listener) {
        return listener.is(type, callback, source);
    });
    if (joining == joining_.end()) return false;
    // The dispatch loop does not read joining_, so this entry can go at once at any depth.
    joining_.erase(joining);
    return true;
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    assertThat(!type.empty());
    const bool registered = std::any_of(eventlisteners_.begin(), eventlisteners_.end(), [&](const Entry& entry) {
        return !entry.removed && entry.listener.type == type;
    });
    return registered || std::any_of(joining_.begin(), joining_.end(),
                                     [&](const EventListener& listener) { return listener.type == type; });
}

bool EventDispatcher::hasEventListener(std::string_view type, const EventCallback& callback,
                                       const std::weak_ptr<Object>& source) const {
    assertThat(!type.empty());
    // With neither callback nor source the question widens to the whole type. A source without a
    // callback matches nothing, because registered callbacks are never empty.
    if (!callback && sameObject(source, {})) return hasEventListener(type);
    const bool registered = std::any_of(eventlisteners_.begin(), eventlisteners_.end(), [&](const Entry& entry) {
        return !entry.removed && entry.listener.is(type, callback, source);
    });
    return registered || std::any_of(joining_.begin(), joining_.end(), [&](const EventListener& listener) {
               return listener.is(type, callback, source);
           });
}

void EventDispatcher::dispatchEvent(Event& event, std::any data) {
    assertThat(!event.type.empty());
    // Declared outside the block below so that the dispatcher outlives the guard, whose destructor
    // still uses it after a listener has dropped the last other owner.
    const auto self = std::static_pointer_cast<EventDispatcher>(weak_from_this().lock());
    if (data.has_value()) event.data = std::move(data);
    event.stoped = false;
    event.target = self;
    {
        Dispatching dispatching(*this);
        // No entry moves while a dispatch runs, so the walk may hold on to them.
        const std::size_t count = eventlisteners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& entry = eventlisteners_[i];
            if (entry.removed || entry.listener.type != event.type) continue;
            event.setListener(entry.listener.callback, entry.listener.source);
            entry.listener.call(event);
            if (event.stoped) break;
        }
    }
    event.callback = {};
    event.source.reset();
}

void EventDispatcher::dispatchEvent(const std::shared_ptr<Event>& event, std::any data) {
    assertThat(event != nullptr);
    // The parameter refers to the caller's own pointer, which a listener may reset; the copy keeps
    // the event alive regardless.
    const std::shared_ptr<Event> held = event;
    dispatchEvent(*held, std::move(data));
}

void EventDispatcher::dispatchEvent(std::string_view type, std::any data) {
    assertThat(!type.empty());
    EventCache& cache = eventCache();
    // Inserting into a std::map leaves its iterators valid, so slot survives a nested dispatch
    // that adds another name.
    auto slot = cache.find(type);
    if (slot == cache.end()) slot = cache.emplace(std::string(type), nullptr).first;
    // When nested, the outer call takes event E and leaves null, an inner one of the same name
    // makes F and stores it, and the outer one finally puts E back in place of F. If a listener
    // throws, the slot stays null and the next dispatch makes a new event.
    std::shared_ptr<Event> event = std::exchange(slot->second, nullptr);
    if (!event) event = std::make_shared<Event>(type);
    dispatchEvent(*event, std::move(data));
    // Entries of the cache are never erased, so the slot is still there after any nesting.
    slot->second = std::move(event);
}

void EventDispatcher::clearEventListeners() {
    joining_.clear();
    if (dispatchDepth_ == 0) {
        eventlisteners_.clear();
        return;
    }
    // Erasing here would shrink the list beneath a walk that has already fixed its count.
    for (Entry& entry : eventlisteners_) entry.removed = true;
    anyRemoved_ = !eventlisteners_.empty();
}

std::shared_ptr<const Event> EventDispatcher::cachedEvent(std::string_view type) {
    const EventCache& cache = eventCache();
    const auto slot = cache.find(type);
    return slot == cache.end() ? nullptr : slot->second;
}

void EventDispatcher::insertInOrder(EventListener listener) {
    // Stopping at the first greater priority puts the new entry behind its equals: with 500, 1000,
    // 1000 in the list, a 700 goes to index 1 and another 1000 to the end.
    const auto after = std::find_if(eventlisteners_.begin(), eventlisteners_.end(),
                                    [&](const Entry& entry) { return entry.listener.priority > listener.priority; });
    eventlisteners_.insert(after, Entry{std::move(listener)});
}

void EventDispatcher::settle() {
    if (anyRemoved_) {
        std::erase_if(eventlisteners_, [](const Entry& entry) { return entry.removed; });
        anyRemoved_ = false;
    }
    std::vector<EventListener> joining = std::move(joining_);
    joining_.clear();
    // Merging in the order of adding keeps registration order among equal priorities.
    for (EventListener& listener : joining) insertInOrder(std::move(listener));
}

}  // namespace sv
