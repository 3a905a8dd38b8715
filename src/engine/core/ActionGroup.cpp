#include "engine/core/ActionGroup.h"

#include <utility>

namespace engine {

ActionGroup& ActionGroup::add(std::shared_ptr<Action> member) {
    if (!member || member.get() == this) return *this;
    members_.push_back(std::move(member));
    if (!isBusy()) return *this;
    if (kind_ == Kind::Parallel) {
        members_.back()->start(*this);
    } else if (current_ == nullptr) {
        startNextMember();
    }
    return *this;
}

void ActionGroup::clearMembers() {
    members_.clear();
    next_ = 0;
}

void ActionGroup::onStart() {
    current_ = nullptr;
    next_ = 0;
    if (kind_ == Kind::Parallel) {
        for (const auto& member : members_) member->start(*this);
        next_ = members_.size();
    } else {
        startNextMember();
    }
}

bool ActionGroup::advance(double /*seconds*/) {
    // A parallel group has no work of its own; a sequence declares its own work over
    // when it has no member left to start.
    return kind_ == Kind::Parallel || next_ >= members_.size();
}

void ActionGroup::onChildDetached(Action& child) {
    if (kind_ == Kind::Sequence && &child == current_) {
        current_ = nullptr;
        startNextMember();
    }
}

void ActionGroup::startNextMember() {
    while (next_ < members_.size()) {
        Action& member = *members_[next_++];
        member.start(*this);
        if (member.parent() == this) {  // a member busy elsewhere is passed over
            current_ = &member;
            return;
        }
    }
    markWorkDone();
}

}  // namespace engine
