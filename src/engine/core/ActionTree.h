#pragma once

#include "engine/core/Action.h"
#include "engine/core/FrameClock.h"

#include <cstdint>
#include <memory>

namespace engine {

// The tree of running actions: a root whose children are stepped once per frame.
//
// The running tree can be set aside whole, with its progress kept: it stops advancing and
// a fresh tree takes its place, on which everything started meanwhile runs. `restore`
// drops the fresh tree with all that is still on it and puts the set-aside tree back.
class ActionTree {
public:
    ActionTree();
    ~ActionTree();
    ActionTree(const ActionTree&) = delete;
    ActionTree& operator=(const ActionTree&) = delete;

    // Advances the running tree by one frame of kFrameStep.
    void step();
    // Stops and drops every action, the set-aside tree's too.
    void clear();
    // Takes the running tree away and starts a fresh one; nothing while a tree is set aside.
    void setAside();
    // Drops the fresh tree and puts the set-aside one back; nothing when none is set aside.
    void restore();
    bool hasSetAside() const { return setAside_ != nullptr; }

    // The root of the running tree: the parent of actions started with Action::start().
    Action& root() { return *root_; }

    // Frames stepped by any tree so far; an action remembers the frame it was started in.
    static std::uint64_t currentFrame() { return frame_; }
    // True once the running tree was swapped or cleared during the current step: the rest
    // of that step is skipped.
    static bool stepInterrupted() { return interrupted_; }

private:
    void interruptStep();

    static inline std::uint64_t frame_ = 0;
    static inline bool interrupted_ = false;

    std::shared_ptr<Action> root_;
    std::shared_ptr<Action> setAside_;
    bool stepping_ = false;
};

// The process's running tree.
ActionTree& actionTree();

}  // namespace engine
