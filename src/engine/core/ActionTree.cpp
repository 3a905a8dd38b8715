/*
 * Steps a root action once per frame and swaps roots to clear, set aside or restore a tree. A swap
 * during a step raises the interrupted flag, which ends the walk of the old root early. Clear and
 * restore install the new root before stopping the old children, so whatever those start by
 * Action::start() lands on the new tree.
 */
#include "engine/core/ActionTree.h"

#include <utility>

namespace engine {
namespace {

// A root never ends by itself, however empty it gets.
class RootAction final : public Action {
protected:
    bool advance(double /*seconds*/) override { return false; }
};

std::shared_ptr<Action> makeRoot() {
    auto root = std::make_shared<RootAction>();
    return root;
}

class SteppingFlag {
public:
    explicit SteppingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~SteppingFlag() { flag_ = false; }
    SteppingFlag(const SteppingFlag&) = delete;
    SteppingFlag& operator=(const SteppingFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

// The root never goes through start, so it is marked running by hand. Its start frame stays 0,
// which no step matches since the counter is raised first.
ActionTree::ActionTree() : root_(makeRoot()) { root_->running_ = true; }

ActionTree::~ActionTree() = default;

void ActionTree::interruptStep() {
    if (stepping_) interrupted_ = true;
}

void ActionTree::step() {
    // A step asked for from inside a step is ignored, so no frame is counted twice.
    if (stepping_) return;
    ++frame_;
    interrupted_ = false;
    SteppingFlag stepping(stepping_);
    std::shared_ptr<Action> root = root_;  // stays alive if the tree is swapped mid-step
    root->step(kFrameStep);
}

void ActionTree::clear() {
    std::shared_ptr<Action> oldRoot = std::exchange(root_, makeRoot());
    std::shared_ptr<Action> oldAside = std::move(setAside_);
    root_->running_ = true;
    interruptStep();
    oldRoot->stopChildren();
    if (oldAside) oldAside->stopChildren();
}

void ActionTree::setAside() {
    if (setAside_) return;
    setAside_ = std::exchange(root_, makeRoot());
    root_->running_ = true;
    interruptStep();
}

void ActionTree::restore() {
    if (!setAside_) return;
    // The move leaves setAside_ null, so another tree can be set aside afterwards.
    std::shared_ptr<Action> fresh = std::exchange(root_, std::move(setAside_));
    interruptStep();
    fresh->stopChildren();
}

ActionTree& actionTree() {
    static ActionTree tree;
    return tree;
}

}  // namespace engine
