#include "sv/manager/LayoutManager.h"

#include "sv/gui/Component.h"
#include "sv/util/Executors.h"

namespace sv::LayoutManager {
namespace {

// A queued component: its identity and a weak reach to it.
struct Entry {
    const Component* key = nullptr;
    std::weak_ptr<Component> ref;
    bool operator==(const Entry& o) const { return key == o.key; }
};

int compareEntries(const Entry& a, const Entry& b) { return compareNestLevel(*a.key, *b.key); }

// Set once the queues are destroyed at exit: components that outlive them (held by other
// statics) then have nothing left to leave.
bool stateGone = false;

struct State {
    ~State() { stateGone = true; }
    PriorityQueue<Entry> displayQueue{compareEntries};
    PriorityQueue<Entry> layoutQueue{compareEntries};
    bool displayFlag = false;
    bool layoutFlag = false;
    std::shared_ptr<engine::Action> task;
};

State* state() {
    if (stateGone) return nullptr;
    static State s;
    return &s;
}

// The pass runs as an endless task on the running tree; it is started again when the tree
// that ran it was cleared.
void ensureTask(State& s) {
    if (s.task && s.task->isBusy()) return;
    s.task = Executors::callLoop([] {
        validate();
        return false;
    });
}

Entry entryOf(Component& component) { return {&component, component.sharedFromThis<Component>()}; }

void drain(PriorityQueue<Entry>& queue, void (Component::*validateOne)(bool)) {
    while (const auto entry = queue.poll()) {
        if (const auto component = entry->ref.lock()) ((*component).*validateOne)(false);
    }
}

std::shared_ptr<Component> at(const PriorityQueue<Entry>& queue, std::size_t i) {
    const auto entry = queue.get(i);
    return entry ? entry->ref.lock() : nullptr;
}

}  // namespace

void invalidateDisplay(Component& component) {
    State* s = state();
    if (!s) return;
    s->displayQueue.push(entryOf(component));
    s->displayFlag = true;
    ensureTask(*s);
}

void invalidateLayout(Component& component) {
    State* s = state();
    if (!s) return;
    s->layoutQueue.push(entryOf(component));
    s->layoutFlag = true;
    ensureTask(*s);
}

void forget(const Component& component) {
    State* s = state();
    if (!s) return;
    s->displayQueue.remove({&component, {}});
    s->layoutQueue.remove({&component, {}});
}

void validate() {
    State* current = state();
    if (!current) return;
    State& s = *current;
    if (s.displayFlag) {
        drain(s.displayQueue, &Component::validateDisplay);
        s.displayFlag = false;
    }
    if (s.layoutFlag) {
        drain(s.layoutQueue, &Component::validateLayout);
        s.layoutFlag = false;
    }
}

std::size_t displayQueueSize() { return state() ? state()->displayQueue.size() : 0; }
std::size_t layoutQueueSize() { return state() ? state()->layoutQueue.size() : 0; }
std::shared_ptr<Component> displayQueueAt(std::size_t i) { return state() ? at(state()->displayQueue, i) : nullptr; }
std::shared_ptr<Component> layoutQueueAt(std::size_t i) { return state() ? at(state()->layoutQueue, i) : nullptr; }

int compareNestLevel(const Component& a, const Component& b) { return b.getNestLevel() - a.getNestLevel(); }

}  // namespace sv::LayoutManager
