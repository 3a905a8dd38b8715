#pragma once

#include "engine/core/Action.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// A group of member actions run together (parallel) or one after the other (sequence).
// Every start of the group starts its members afresh, so one group serves many runs.
// The group ends when its last member has ended or been stopped; an empty group ends on
// its first frame. Stopping the group stops its running members.
class ActionGroup : public Action {
public:
    enum class Kind { Parallel, Sequence };

    explicit ActionGroup(Kind kind = Kind::Parallel) : kind_(kind) {}
    static std::shared_ptr<ActionGroup> parallel() { return std::make_shared<ActionGroup>(Kind::Parallel); }
    static std::shared_ptr<ActionGroup> sequence() { return std::make_shared<ActionGroup>(Kind::Sequence); }

    // Adds a member. While the group runs, a parallel group starts it at once and a
    // sequence runs it after the members before it.
    ActionGroup& add(std::shared_ptr<Action> member);
    // Forgets every member; members that are running go on until they end.
    void clearMembers();

    Kind kind() const { return kind_; }
    std::size_t size() const { return members_.size(); }

protected:
    void onStart() override;
    bool advance(double seconds) override;
    void onChildDetached(Action& child) override;

private:
    void startNextMember();

    std::vector<std::shared_ptr<Action>> members_;
    Action* current_ = nullptr;
    std::size_t next_ = 0;
    Kind kind_;
};

}  // namespace engine
