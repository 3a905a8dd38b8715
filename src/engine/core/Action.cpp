/*
 * Runs an action's life cycle: start links it to a parent, step advances it and then its children,
 * and finish or stop unlinks it. The parent's list shares ownership of its children, while the
 * child points back with a plain pointer. Each start takes a new attachment number, stored in the
 * action and in its list entry, which tells the current run from an entry left by an earlier one.
 */
#include "engine/core/Action.h"

#include "engine/core/ActionTree.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {
namespace {

std::uint64_t gAttachments = 0;

}  // namespace

// Holds a parent's child list still while it is walked: entries that go stale meanwhile
// are dropped when the outermost walk is over.
class Action::Iteration {
public:
    explicit Iteration(Action& action) : action_(action) { ++action_.iterating_; }
    ~Iteration() {
        if (--action_.iterating_ == 0 && action_.hasStale_) action_.compact();
    }
    Iteration(const Iteration&) = delete;
    Iteration& operator=(const Iteration&) = delete;

private:
    Action& action_;
};

Action::~Action() {
    // With running_ false, children that detach skip onChildDetached, whose overrides are already
    // gone in this destructor. The iteration makes them mark the list stale rather than erase from
    // it under the loop.
    running_ = false;
    Iteration iteration(*this);
    for (const Child& entry : children_) {
        if (isLiveEntry(entry)) entry.action->stop();
    }
}

void Action::start() { start(actionTree().root()); }

void Action::start(Action& parent) {
    if (running_ || &parent == this) return;
    // Throws if no shared_ptr owns the action, so it comes before any state changes.
    std::shared_ptr<Action> self = shared_from_this();
    running_ = true;
    paused_ = false;
    done_ = false;
    workDone_ = false;
    attachment_ = ++gAttachments;
    // An action started between frames 7 and 8 records 7 and advances in 8, because the tree
    // raises the counter before it steps.
    startFrame_ = ActionTree::currentFrame();
    parent_ = &parent;
    ++parent.runningChildren_;
    parent.children_.push_back({std::move(self), attachment_});
    // Comes last because the hook may start children under this action or stop it, which needs the
    // links in place.
    onStart();
}

void Action::stop() {
    if (!running_) return;
    std::shared_ptr<Action> self = weak_from_this().lock();
    // Cleared before the children stop, so their detaching does not reach onChildDetached; a
    // sequence would otherwise start its next member while being stopped.
    running_ = false;
    paused_ = false;
    endFrame_ = ActionTree::currentFrame();
    stopChildren();
    detachFromParent();
}

void Action::pause() {
    if (running_) paused_ = true;
}

void Action::resume() { paused_ = false; }

Connection Action::onEnd(std::function<void()> callback) {
    if (!endCallbacks_) endCallbacks_ = CallbackList::make();
    return endCallbacks_->add(std::move(callback));
}

void Action::step(double seconds) {
    if (paused_ || startFrame_ == ActionTree::currentFrame()) return;
    const double scaled = seconds * throttle_;
    const std::uint64_t attachment = attachment_;
    if (!workDone_) {
        const bool over = advance(scaled);
        // The work may have stopped and restarted this action: running_ is then true again, but
        // the attachment has gone from, say, 5 to 6, and the old run's result must not mark the
        // new one done.
        if (!running_ || attachment != attachment_) return;
        if (over) workDone_ = true;
    }
    if (!children_.empty()) {
        stepChildren(scaled);
        if (!running_ || attachment != attachment_ || paused_) return;
    }
    if (workDone_ && runningChildren_ == 0) finish();
}

void Action::stepChildren(double seconds) {
    Iteration iteration(*this);
    // Children started during the walk are appended and skip this frame by their start frame.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!isLiveEntry(children_[i])) continue;
        // A plain pointer is enough: the iteration keeps the entry, and with it the child, until
        // the walk is over, even if the list grows.
        Action* child = children_[i].action.get();
        child->step(seconds);
        if (ActionTree::stepInterrupted() || paused_) break;
    }
}

void Action::stopChildren() {
    Iteration iteration(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (isLiveEntry(children_[i])) children_[i].action->stop();
    }
}

// Detaches before raising, so the parent reacts first, and a callback finds the action idle and
// can start it again. `self` keeps it alive if the parent's entry was the last owner.
void Action::finish() {
    std::shared_ptr<Action> self = weak_from_this().lock();
    running_ = false;
    done_ = true;
    endFrame_ = ActionTree::currentFrame();
    detachFromParent();
    if (endCallbacks_) {
        std::shared_ptr<CallbackList> callbacks = endCallbacks_;
        callbacks->raise();
    }
}

void Action::detachFromParent() {
    Action* parent = parent_;
    if (parent == nullptr) return;
    // A null parent makes the entry stale at once. The count drops before the hook below, which
    // may start another child here.
    parent_ = nullptr;
    --parent->runningChildren_;
    if (parent->iterating_ > 0) {
        parent->hasStale_ = true;
    } else {
        parent->dropEntry(*this);
    }
    if (parent->running_) parent->onChildDetached(*this);
}

void Action::dropEntry(const Action& child) {
    // Recent children are the ones usually stopped, so search from the back.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (it->action.get() == &child) {
            std::shared_ptr<Action> released = std::move(it->action);
            // A reverse iterator's base is one element further on: in A, B, C with `it` at B,
            // it.base() is C and next(it).base() is B.
            children_.erase(std::next(it).base());
            return;  // `released` may destroy the child now that the list is consistent
        }
    }
}

void Action::compact() {
    hasStale_ = false;
    // Stable, so the remaining children keep being stepped in the order they were started.
    auto firstDead = std::stable_partition(children_.begin(), children_.end(),
                                           [this](const Child& e) { return isLiveEntry(e); });
    std::vector<Child> dead(std::make_move_iterator(firstDead), std::make_move_iterator(children_.end()));
    children_.erase(firstDead, children_.end());
    // `dead` goes last: destroying an action may run code that touches this list again.
}

}  // namespace engine
