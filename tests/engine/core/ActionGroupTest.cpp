/*
 * Exercises action groups by filling them with timers that log a name and frame number as they
 * end, then comparing the whole log with the expected one. The fixture builds the groups, and the
 * frame counter inherited from TreeFixture supplies the numbers, so an order or timing slip shows
 * up as a different string. At the 60 steps per second used here, a span of 0.5 is 30 frames.
 */
#include "engine/core/ActionGroup.h"
#include "engine/core/Timer.h"

#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::ActionGroup;
using engine::Timer;

class ActionGroupTest : public TreeFixture {
protected:
    // A member that logs "name@frame" when it ends.
    std::shared_ptr<Timer> member(double span, const std::string& name) {
        auto timer = std::make_shared<Timer>(span);
        timer->onEnd([this, name] { log.push_back(name + "@" + std::to_string(frame)); });
        return timer;
    }
    // Members are named a, b, c by position, so two groups built in one test both log an "a" and
    // only the frame tells them apart.
    std::shared_ptr<ActionGroup> group(ActionGroup::Kind kind, const std::vector<double>& spans) {
        auto g = std::make_shared<ActionGroup>(kind);
        for (std::size_t i = 0; i < spans.size(); ++i) g->add(member(spans[i], std::string(1, char('a' + i))));
        g->onEnd([this] { log.push_back("group@" + std::to_string(frame)); });
        return g;
    }
    std::vector<std::string> log;
};

TEST_F(ActionGroupTest, GroupsEndWithTheirLastMember) {
    struct Case {
        ActionGroup::Kind kind;
        std::vector<double> spans;
        double throttle;
        std::vector<std::string> expected;
    };
    const auto P = ActionGroup::Kind::Parallel;
    const auto S = ActionGroup::Kind::Sequence;
    const std::vector<Case> cases = {
        {P, {1.0, 2.0}, 1, {"a@60", "b@120", "group@120"}},
        {S, {0.5, 0.5, 0.5}, 1, {"a@30", "b@60", "c@90", "group@90"}},
        {S, {1.0, 2.0}, 2, {"a@30", "b@90", "group@90"}},
        {P, {1.0, 2.0}, 2, {"a@30", "b@60", "group@60"}},
        {P, {}, 1, {"group@1"}},
        {S, {}, 1, {"group@1"}},
    };
    // With throttle 2, a sequence of 1.0 and 2.0 takes 30 and then 60 frames, giving a@30 and
    // b@90. An empty group still needs one frame to end.
    for (const Case& c : cases) {
        restartClock();
        log.clear();
        auto g = group(c.kind, c.spans);
        g->setThrottle(c.throttle);
        g->start();
        stepTo(300);
        EXPECT_EQ(log, c.expected) << (c.kind == P ? "parallel " : "sequence ") << c.spans.size();
    }
}

TEST_F(ActionGroupTest, StoppingAGroupStopsItsRunningMembersAndStartsNoMore) {
    auto parallel = group(ActionGroup::Kind::Parallel, {1.0, 2.0});
    parallel->start();
    stepTo(90);
    parallel->stop();
    stepTo(300);
    EXPECT_EQ(log, std::vector<std::string>{"a@60"});

    log.clear();
    // Only the counter is reset here: the stopped parallel group no longer logs, so the tree needs
    // no clearing.
    frame = 0;
    auto sequence = group(ActionGroup::Kind::Sequence, {0.5, 0.5, 0.5});
    sequence->start();
    stepTo(45);
    // Frame 45 is halfway through b. Stopping there must silence b and keep c from ever starting.
    sequence->stop();
    stepTo(300);
    EXPECT_EQ(log, std::vector<std::string>{"a@30"});
    EXPECT_FALSE(sequence->isBusy());
    EXPECT_FALSE(sequence->isDone());
}

TEST_F(ActionGroupTest, AGroupRunsItsMembersAfreshOnEveryStart) {
    auto sequence = group(ActionGroup::Kind::Sequence, {0.25, 0.25});
    sequence->start();
    stepTo(10);
    sequence->stop();
    sequence->start();  // counts again from frame 10
    stepTo(100);
    sequence->start();
    stepTo(200);
    // The first run is cut off at frame 10 without a log entry. The restart needs the full 15
    // frames for a, hence 25, and the start at frame 100 gives 115 and 130 in the same way.
    EXPECT_EQ(log, (std::vector<std::string>{"a@25", "b@40", "group@40", "a@115", "b@130", "group@130"}));
}

TEST_F(ActionGroupTest, MembersAddedWhileRunningTakePart) {
    auto sequence = group(ActionGroup::Kind::Sequence, {0.5});
    sequence->start();
    stepTo(10);
    sequence->add(member(0.5, "late"));
    auto parallel = group(ActionGroup::Kind::Parallel, {0.5});
    parallel->start();
    stepTo(20);
    parallel->add(member(1.0, "added"));
    stepTo(200);
    // The parallel group started at frame 10 and got its member at frame 20.
    EXPECT_EQ(log, (std::vector<std::string>{"a@30", "a@40", "late@60", "group@60", "added@80", "group@80"}));
}

TEST_F(ActionGroupTest, PausedGroupFreezesItsMembersMidWay) {
    auto sequence = group(ActionGroup::Kind::Sequence, {1.0, 0.5});
    sequence->start();
    stepTo(24);  // 0.4 s into the first member
    sequence->pause();
    stepTo(624);
    sequence->resume();
    stepTo(1000);
    // 36 frames of the first member were left at the pause, so it ends at 624 + 36 = 660 and the
    // second 30 frames later.
    EXPECT_EQ(log, (std::vector<std::string>{"a@660", "b@690", "group@690"}));
}

}  // namespace
