#pragma once

#include "engine/core/Callbacks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionTree;

// A piece of work that runs in the tree of running actions, advanced once per frame.
//
// An action runs under a parent: the running tree's root (`start()`) or another action
// (`start(parent)`). Each frame a parent advances its own work, then its children with its
// throttled time, so pausing or throttling an action does the same to everything under it.
// An action ends when its own work is over and no child is left running; it then raises its
// end callbacks. `stop` ends it at once, with everything under it, and raises nothing.
//
// An action started during a frame gets its first advance on the next frame, so its time
// counts from the frame it was started in, wherever in the tree that happened. Actions are
// shared objects: make them with std::make_shared. Children that end or stop during a frame
// leave their parent's list at the end of that parent's pass, never in the middle of it.
class Action : public std::enable_shared_from_this<Action> {
public:
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action();

    // Starts the action on the running tree, or under `parent`, with fresh progress.
    // Starting an action that is busy changes nothing.
    void start();
    void start(Action& parent);
    // Ends the action and everything under it without raising end callbacks.
    void stop();

    // A paused action keeps its place and progress and stops advancing, with its children.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Busy from start until it ends or is stopped; a paused or set-aside action is busy.
    bool isBusy() const { return running_; }
    // Ended by itself (not stopped) since it was last started.
    bool isDone() const { return done_; }
    // The action it runs under while busy; null otherwise.
    const Action* parent() const { return parent_; }
    // The frame in which it last ended or was stopped.
    std::uint64_t endFrame() const { return endFrame_; }

    // Speed factor of this action and of everything under it.
    void setThrottle(double factor) { throttle_ = factor; }
    double throttle() const { return throttle_; }

    // Called each time the action ends by itself; not when it is stopped.
    Connection onEnd(std::function<void()> callback);

protected:
    // Called by start, after the action has joined its parent.
    virtual void onStart() {}
    // Advances the action's own work by `seconds` of its (throttled) time; returns true
    // once that work is over. Not called again after it returned true, until a new start.
    virtual bool advance(double seconds) = 0;
    // A child of this busy action has ended or was stopped on its own.
    virtual void onChildDetached(Action& /*child*/) {}
    // Declares the own work over from outside `advance` (say, from onChildDetached).
    void markWorkDone() { workDone_ = true; }

private:
    friend class ActionTree;
    struct Child {
        std::shared_ptr<Action> action;
        std::uint64_t attachment;
    };
    class Iteration;

    void step(double seconds);
    void stepChildren(double seconds);
    void stopChildren();
    void finish();
    void detachFromParent();
    void dropEntry(const Action& child);
    void compact();
    bool isLiveEntry(const Child& entry) const {
        return entry.action->parent_ == this && entry.action->attachment_ == entry.attachment;
    }

    // What every frame reads comes first, to share the object's first cache line.
    Action* parent_ = nullptr;
    std::uint64_t attachment_ = 0;
    std::uint64_t startFrame_ = 0;
    double throttle_ = 1.0;
    std::uint32_t runningChildren_ = 0;
    bool running_ = false;
    bool paused_ = false;
    bool workDone_ = false;
    bool done_ = false;
    std::vector<Child> children_;
    bool hasStale_ = false;
    int iterating_ = 0;
    std::uint64_t endFrame_ = 0;
    std::shared_ptr<CallbackList> endCallbacks_;
};

}  // namespace engine
