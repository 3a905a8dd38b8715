/*
 * Builds a list of commands on display objects and plays it in order as a coroutine. The chained
 * methods only append a command; nothing touches a target until play() starts run(), which plays
 * each command and polls its busy() once a frame until it is done. Timed commands wrap an engine
 * action, and groups hold child animations that report back through the onComplete of the context
 * they are played with. Each run has a context whose stopped and paused flags the coroutine checks
 * around every suspension. Targets are held weakly, so one may vanish in mid-run without upsetting
 * the rest. After release() the animation ignores further commands and plays.
 */
#include "sv/display/Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/Tween.h"
#include "engine/core/ActionGroup.h"
#include "engine/core/ActionTree.h"
#include "engine/core/Timer.h"

namespace sv {
namespace {

// Carries a location, rotation or scale through a tween in double precision, with the sum,
// difference and scaling that blending needs.
struct Triple {
    double x = 0, y = 0, z = 0;
    Triple operator+(const Triple& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Triple operator-(const Triple& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Triple operator*(double k) const { return {x * k, y * k, z * k}; }
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
    Rgba operator+(const Rgba& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Rgba operator-(const Rgba& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Rgba operator*(double k) const { return {r * k, g * k, b * k, a * k}; }
};

Triple triple(const Point3& p) { return {p.x, p.y, p.z}; }
Rgba rgba(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
void paint(DisplayObject& o, const Rgba& c) { o.setColor(c.r, c.g, c.b, c.a); }

// An angle moved by whole turns to within half a turn of the current one.
double nearestTurn(double requested, double current) {
    while (requested - current > 180) requested -= 360;
    while (current - requested > 180) requested += 360;
    // Asking for 350 at a current 0 gives -10, and asking for 10 at a current 350 gives 370. A
    // difference of exactly 180 is left as it is.
    return requested;
}

}  // namespace

// One command of the list: its turn in a run (play, then polled until it is no longer busy)
// and what stop, pause and resume do to it. A command that ends during a frame wakes the run's
// task, so the next command starts in that frame and not at the next poll.
class Animation::Command {
  public:
    virtual ~Command() = default;
    // Starts the turn and returns without waiting; the task is the run's own, for the command to
    // start actions under or to wake.
    virtual void play(Animation& animation, AnimationContext& context,
                      const std::shared_ptr<engine::Coroutine>& task) = 0;
    // Polled right after play() and then once a frame. The default lets the run go on to the next
    // command in the same frame.
    virtual bool busy(Animation& /*animation*/, AnimationContext& /*context*/) { return false; }
    virtual void stop() {}
    virtual void pause() {}
    virtual void resume(double /*throttle*/) {}
    virtual void release() {}
    // The engine action behind the command, through which the animation sets the throttle. Null
    // means that there is none, and the command has to follow the throttle by itself, as a group
    // does in busy().
    virtual engine::Action* action() { return nullptr; }
};

namespace {

using Command = Animation::Command;

// The callback holds the task weakly, so a listener that outlives the run neither keeps the
// coroutine alive nor wakes a dead one.
std::function<void()> waking(const std::shared_ptr<engine::Coroutine>& task) {
    return [weak = std::weak_ptr<engine::Coroutine>(task)] {
        if (const auto t = weak.lock()) t->wake();
    };
}

// Runs the action under the task, which goes on in the frame of the action's last update.
engine::ScopedConnection startUnder(engine::Action& action, const std::shared_ptr<engine::Coroutine>& task) {
    // Connected before the start, so that an action which ends while starting still wakes the
    // task.
    engine::ScopedConnection ended = action.onEnd(waking(task));
    action.start(*task);
    return ended;
}

// Does its whole work in play() and is never busy, so a row of these runs within one frame.
class InstantCommand final : public Command {
  public:
    explicit InstantCommand(std::function<void(Animation&)> f) : f_(std::move(f)) {}
    void play(Animation& animation, AnimationContext&, const std::shared_ptr<engine::Coroutine>&) override {
        if (f_) f_(animation);
    }
    void release() override { f_ = nullptr; }

  private:
    std::function<void(Animation&)> f_;
};

// A timed command or a wait: one action made when the command is added, run under the run's
// task at every turn. `onBegin` prepares the targets when the turn starts (a fade's first colour).
class ActionCommand final : public Command {
  public:
    ActionCommand(std::shared_ptr<engine::Action> a, std::function<void()> onBegin)
        : action_(std::move(a)), onBegin_(std::move(onBegin)) {}

    void play(Animation&, AnimationContext&, const std::shared_ptr<engine::Coroutine>& task) override {
        if (!action_) return;
        // With no targets the tween group is empty. It is not started, so busy() stays false and
        // the command takes no time instead of its full duration.
        if (const auto* group = dynamic_cast<const engine::ActionGroup*>(action_.get());
            group && group->size() == 0)
            return;
        // Runs before the action starts, so the tweens set off from what it prepared: a fade from
        // its first colour, a seek towards its corrected end value.
        if (onBegin_) onBegin_();
        ended_ = startUnder(*action_, task);
    }
    bool busy(Animation&, AnimationContext&) override { return action_ && action_->isBusy(); }
    void stop() override {
        if (action_) action_->stop();
    }
    void pause() override {
        if (action_) action_->pause();
    }
    void resume(double throttle) override {
        if (!action_) return;
        // The throttle goes in before the action moves again, so no step is taken at an old speed.
        action_->setThrottle(throttle);
        action_->resume();
    }
    void release() override {
        if (action_) action_->stop();
        // With the action gone play() does nothing and busy() answers false, so a run still
        // holding this command in its copied list passes over it.
        action_.reset();
        onBegin_ = nullptr;
    }
    engine::Action* action() override { return action_.get(); }

  private:
    std::shared_ptr<engine::Action> action_;
    std::function<void()> onBegin_;
    engine::ScopedConnection ended_;
};

// Plays child animations at once (parallel) or one after the other (sequence, and the loop,
// which is a sequence of one played maxCount times or without end). A child's run begins inside
// the group's turn and its completion wakes the group's run, so nesting costs no frame.
class GroupCommand final : public Command {
  public:
    enum class Kind { Parallel, Sequence, Loop };

    GroupCommand(Kind kind, std::vector<std::shared_ptr<Animation>> children, bool autoRelease,
                 int maxCount = 0)
        : kind_(kind), children_(std::move(children)), autoRelease_(autoRelease), maxCount_(maxCount) {}

    void play(Animation& animation, AnimationContext& context,
              const std::shared_ptr<engine::Coroutine>& task) override {
        // A fresh counter and not a reset one: the completion callbacks of an earlier turn hold
        // the old counter and cannot add to this turn's count.
        completed_ = std::make_shared<int>(0);
        task_ = task;
        current_.reset();
        next_ = 0;
        plays_ = 0;
        // A sequence or loop starts nothing here. The run calls busy() straight after play(), and
        // that starts the first child in the same frame.
        if (kind_ != Kind::Parallel) return;
        // A child's first step may stop or release this run: no child starts after that.
        for (const auto& child : std::vector(children_)) {
            // The loop goes over a copy because release() empties children_, which may happen
            // while a child is taking its first step.
            if (context.stopped) return;
            startChild(animation, *child);
        }
    }

    bool busy(Animation& animation, AnimationContext& context) override {
        if (context.stopped) return false;
        // Animation::setThrottle() reaches only commands that have an action, so a group passes a
        // changed throttle on to its running children at each poll.
        for (const auto& child : children_) {
            if (child->isRunning() && child->getThrottle() != animation.getThrottle())
                child->setThrottle(animation.getThrottle());
        }
        // An empty group compares 0 with 0 and is done at once.
        if (kind_ == Kind::Parallel) return *completed_ < static_cast<int>(children_.size());
        // A child that took no time gives way to the next one in the same frame; a loop plays
        // at most once a frame, so an endless loop of instant commands cannot hold the frame.
        for (;;) {
            // Looked at again on each pass, because the child just started may have stopped this
            // run.
            if (context.stopped) return false;
            if (current_ && current_->isRunning()) return true;
            const bool playedThisFrame = current_ && playedFrame_ == engine::ActionTree::currentFrame();
            // For a loop of instant commands: the child is played in frame n and is already
            // finished, so the group reports busy. In frame n + 1 playedFrame_ no longer matches
            // and the child is played again.
            if (kind_ == Kind::Loop && playedThisFrame) return true;
            if (!startNext(animation)) return false;
        }
    }

    void stop() override {
        for (const auto& child : children_) child->stop();
    }
    void pause() override {
        for (const auto& child : children_) {
            // Only the children now running are paused; those of a sequence that have not had
            // their turn start normally later.
            if (child->isRunning()) child->pause();
        }
    }
    void resume(double throttle) override {
        for (const auto& child : children_) {
            if (!child->isRunning()) continue;
            child->setThrottle(throttle);
            child->resume();
        }
    }
    void release() override {
        for (const auto& child : children_) child->release();
        // An empty list makes startNext() return false, so a sequence or loop that is released
        // ends instead of starting another child.
        children_.clear();
        current_.reset();
    }

  private:
    void startChild(Animation& animation, Animation& child) {
        // The child then releases itself when its run completes, so a group made this way can be
        // played only once.
        if (autoRelease_) child.autoRelease();
        if (child.getThrottle() != animation.getThrottle()) child.setThrottle(animation.getThrottle());
        auto run = std::make_shared<AnimationContext>();
        auto wake = waking(task_.lock());
        // Captures the counter and the waker by value and not the command, so the callback stays
        // valid even if the command is gone when the child completes.
        run->onComplete = [completed = completed_, wake](Animation&, AnimationContext&) {
            ++*completed;
            wake();
        };
        // Noted before the child runs, so that one finishing within its first step already counts
        // as played in this frame.
        playedFrame_ = engine::ActionTree::currentFrame();
        child.play(run);
        // Wakes the child's task so that its first command runs now and not at the next poll. The
        // task is empty when play() started no run.
        if (const auto childTask = run->task.lock()) childTask->wake();
    }

    // Starts the next child in line; false when the group is done.
    bool startNext(Animation& animation) {
        if (kind_ == Kind::Loop) {
            if (children_.empty()) return false;
            // Nothing is counted at the first start, as current_ is still null. With maxCount 3
            // the second and third starts bring plays_ to 1 and 2, and the fourth call reaches 3
            // and ends the loop after three plays. A maxCount of 0 or below never ends it.
            if (current_ && ++plays_ >= maxCount_ && maxCount_ > 0) return false;
            current_ = children_.front();
        } else {
            if (next_ >= children_.size()) return false;
            current_ = children_[next_++];
        }
        startChild(animation, *current_);
        return true;
    }

    Kind kind_;
    std::vector<std::shared_ptr<Animation>> children_;
    bool autoRelease_;
    int maxCount_;
    // Shared with the completion callbacks of the children; only a parallel group reads it to tell
    // when it is done.
    std::shared_ptr<int> completed_ = std::make_shared<int>(0);
    // The child that a sequence or loop started last; null until the first one of a turn, and
    // unused by a parallel group.
    std::shared_ptr<Animation> current_;
    std::weak_ptr<engine::Coroutine> task_;
    // The frame in which a child was last started, which holds a loop to one play a frame.
    std::uint64_t playedFrame_ = 0;
    std::size_t next_ = 0;
    int plays_ = 0;
};

// Steps the deck index of its targets through a list of entries, each held for `sec`.
class FrameIndexAction final : public engine::Action {
  public:
    FrameIndexAction(std::vector<std::weak_ptr<DisplayObject>> targets, std::vector<int> indexes, double sec,
                     bool looping)
        : targets_(std::move(targets)), indexes_(std::move(indexes)), sec_(sec), looping_(looping) {}

  protected:
    void onStart() override {
        elapsed_ = 0;
        // The first entry shows as soon as the action starts, before any time has passed.
        show(0);
    }
    bool advance(double seconds) override {
        elapsed_ += seconds;
        const double span = sec_ * static_cast<double>(indexes_.size());
        // Without looping the action ends when the last entry appears, not after holding it: four
        // entries of 0.1 seconds end at 0.3. The tolerance counts a sum of frame times that falls
        // just short of the mark as having reached it. A single entry ends at the first step.
        if (!looping_ && elapsed_ + engine::kTimeTolerance >= span - sec_) {
            show(indexes_.size() - 1);
            return true;
        }
        // The time wraps at the length of the whole list: with four entries of 0.1 seconds, 0.45
        // becomes 0.05 and shows the first entry again. A looping list with a duration of 0 stays
        // on its first entry, which also avoids dividing by zero.
        const double t = sec_ > 0 && span > 0 ? std::fmod(elapsed_ + engine::kTimeTolerance, span) : 0;
        show(sec_ > 0 ? static_cast<std::size_t>(t / sec_) : 0);
        return false;
    }

  private:
    void show(std::size_t key) {
        if (indexes_.empty()) return;
        // Rounding in the division can give an index one past the end, so it is held to the last
        // entry.
        key = std::min(key, indexes_.size() - 1);
        for (const auto& weak : targets_) {
            if (const auto target = weak.lock()) target->setIndex(indexes_[key]);
        }
    }

    std::vector<std::weak_ptr<DisplayObject>> targets_;
    std::vector<int> indexes_;
    double sec_;
    bool looping_;
    double elapsed_ = 0;
};

// Runs its frame animation under the root: a looping one outlives the command's turn, and
// stops with the run.
class FrameIndexCommand final : public Command {
  public:
    FrameIndexCommand(std::shared_ptr<FrameIndexAction> a, bool looping)
        : action_(std::move(a)), looping_(looping) {}
    // A looping action runs outside the run's task, so the end of the task does not end it; the
    // command has to stop it before going away.
    ~FrameIndexCommand() override { action_->stop(); }
    void play(Animation&, AnimationContext&, const std::shared_ptr<engine::Coroutine>& task) override {
        // A looping action from an earlier play may still be going when the animation is played
        // again.
        action_->stop();
        if (looping_) {
            action_->start();
        } else {
            ended_ = startUnder(*action_, task);
        }
    }
    // A looping animation never holds up the run: the next command starts at once while the frames
    // go on changing beside it.
    bool busy(Animation&, AnimationContext&) override { return !looping_ && action_->isBusy(); }
    void stop() override { action_->stop(); }
    void pause() override { action_->pause(); }
    void resume(double throttle) override {
        action_->setThrottle(throttle);
        action_->resume();
    }
    void release() override { action_->stop(); }
    engine::Action* action() override { return action_.get(); }

  private:
    std::shared_ptr<FrameIndexAction> action_;
    bool looping_;
    engine::ScopedConnection ended_;
};

// A parallel group of one tween per target, reaching the target through a weak link.
template <class V>
struct TimedTargets {
    std::shared_ptr<engine::ActionGroup> group = engine::ActionGroup::parallel();
    // Each tween stays paired with its target, so that moveAttr() and seekRot() can set a new end
    // value per target when the turn starts.
    std::vector<std::pair<std::weak_ptr<DisplayObject>, std::shared_ptr<engine::Tween<V>>>> tweens;
};

template <class V, class Get, class Set>
TimedTargets<V> makeTweens(const std::vector<std::weak_ptr<DisplayObject>>& targets, bool seek, V value,
                           double sec, engine::EaseType ease, Get get, Set set) {
    // A target that has gone reads as a zero value and is not written to, but its tween still runs
    // for its full time, so the timing of the list does not depend on which targets are alive.
    TimedTargets<V> result;
    for (const auto& weak : targets) {
        auto tween = std::make_shared<engine::Tween<V>>(
            seek ? engine::Tween<V>::Kind::Seek : engine::Tween<V>::Kind::Move,
            [weak, get]() -> V {
                const auto target = weak.lock();
                return target ? get(*target) : V{};
            },
            [weak, set](const V& v) {
                if (const auto target = weak.lock()) set(*target, v);
            },
            value, sec, ease);
        result.group->add(tween);
        result.tweens.emplace_back(weak, tween);
    }
    return result;
}

Triple getLocOf(const DisplayObject& o) { return triple(o.getLoc()); }
void setLocOf(DisplayObject& o, const Triple& v) { o.setLoc(v.x, v.y, v.z); }
Triple getRotOf(const DisplayObject& o) { return triple(o.getRot()); }
void setRotOf(DisplayObject& o, const Triple& v) { o.setRot(v.x, v.y, v.z); }
Triple getSclOf(const DisplayObject& o) { return triple(o.getScl()); }
void setSclOf(DisplayObject& o, const Triple& v) { o.setScl(v.x, v.y, v.z); }
Rgba getColorOf(const DisplayObject& o) { return rgba(o.getColor()); }
void setColorOf(DisplayObject& o, const Rgba& v) { paint(o, v); }

template <class V, class Get, class Set>
std::shared_ptr<Command> tweenCommand(const std::vector<std::weak_ptr<DisplayObject>>& targets, bool seek,
                                      V value, double sec, engine::EaseType ease, Get get, Set set) {
    return std::make_shared<ActionCommand>(makeTweens<V>(targets, seek, value, sec, ease, get, set).group,
                                           nullptr);
}

}  // namespace

Animation::Animation(Targets targets, Seconds sec, Ease easeType)
    : second_(sec.value_or(1)), easeType_(easeType) {
    for (const auto& t : targets) {
        // Null targets are left out here, and the others are kept as weak links, so an animation
        // does not prolong the life of what it moves.
        if (t) targets_.push_back(t);
    }
}

Animation::~Animation() = default;

std::shared_ptr<Animation> Animation::create(std::shared_ptr<DisplayObject> target, Seconds sec,
                                             Ease easeType) {
    return create(Targets{std::move(target)}, sec, easeType);
}

std::shared_ptr<Animation> Animation::create(Targets targets, Seconds sec, Ease easeType) {
    return std::make_shared<Animation>(std::move(targets), sec, easeType);
}

std::vector<std::shared_ptr<DisplayObject>> Animation::liveTargets() const {
    // The strong references keep the targets alive while the caller goes through them, even if a
    // call removes one from its parent.
    std::vector<std::shared_ptr<DisplayObject>> live;
    for (const auto& weak : targets_) {
        if (auto t = weak.lock()) live.push_back(std::move(t));
    }
    return live;
}

Animation& Animation::add(std::shared_ptr<Command> command) {
    if (!released_) commands_.push_back(std::move(command));
    return *this;
}

Animation& Animation::instant(std::function<void(DisplayObject&)> apply) {
    return add(std::make_shared<InstantCommand>([apply = std::move(apply)](Animation& animation) {
        // Targets are looked up when the command is played, not when it is added, so those that
        // have gone by then are skipped.
        for (const auto& target : animation.liveTargets()) apply(*target);
    }));
}

Animation& Animation::setLoc(double x, double y, double z) {
    return instant([=](DisplayObject& o) { o.setLoc(x, y, z); });
}
Animation& Animation::setRot(double x, double y, double z) {
    return instant([=](DisplayObject& o) { o.setRot(x, y, z); });
}
Animation& Animation::setScl(double x, double y, double z) {
    return instant([=](DisplayObject& o) { o.setScl(x, y, z); });
}
Animation& Animation::setLeft(double v) {
    return instant([=](DisplayObject& o) { o.setLeft(v); });
}
Animation& Animation::setTop(double v) {
    return instant([=](DisplayObject& o) { o.setTop(v); });
}
Animation& Animation::setRight(double v) {
    return instant([=](DisplayObject& o) { o.setRight(v); });
}
Animation& Animation::setBottom(double v) {
    return instant([=](DisplayObject& o) { o.setBottom(v); });
}
Animation& Animation::setPos(double x, double y) {
    return instant([=](DisplayObject& o) { o.setPos(x, y); });
}
Animation& Animation::setColor(double r, double g, double b, double a) {
    return instant([=](DisplayObject& o) { o.setColor(r, g, b, a); });
}
Animation& Animation::setVisible(bool visible) {
    return instant([=](DisplayObject& o) { o.setVisible(visible); });
}
Animation& Animation::setAttr(DisplayObject::Attribute attribute, double value) {
    return instant([=](DisplayObject& o) { o.setAttr(attribute, value); });
}
Animation& Animation::setIndex(int index) {
    return instant([=](DisplayObject& o) { o.setIndex(index); });
}
Animation& Animation::callFunc(std::function<void(Animation&)> f) {
    return add(std::make_shared<InstantCommand>(std::move(f)));
}

// A relative move: played twice, it moves the targets twice as far. The duration, the easing and
// the list of targets are fixed when the command is added. The other move methods for rotation,
// scale and colour work the same way.
Animation& Animation::moveLoc(double dx, double dy, double dz, Seconds sec, Ease mode) {
    return add(tweenCommand<Triple>(targets_, false, {dx, dy, dz}, secondsOr(sec), easeOr(mode), getLocOf,
                                    setLocOf));
}
Animation& Animation::moveRot(double dx, double dy, double dz, Seconds sec, Ease mode) {
    return add(tweenCommand<Triple>(targets_, false, {dx, dy, dz}, secondsOr(sec), easeOr(mode), getRotOf,
                                    setRotOf));
}
Animation& Animation::moveScl(double dx, double dy, double dz, Seconds sec, Ease mode) {
    return add(tweenCommand<Triple>(targets_, false, {dx, dy, dz}, secondsOr(sec), easeOr(mode), getSclOf,
                                    setSclOf));
}
Animation& Animation::moveColor(double dr, double dg, double db, double da, Seconds sec, Ease mode) {
    return add(tweenCommand<Rgba>(targets_, false, {dr, dg, db, da}, secondsOr(sec), easeOr(mode), getColorOf,
                                  setColorOf));
}
// Seeks towards absolute values, so a second play ends at the same place from wherever the target
// then stands.
Animation& Animation::seekLoc(double x, double y, double z, Seconds sec, Ease mode) {
    return add(
        tweenCommand<Triple>(targets_, true, {x, y, z}, secondsOr(sec), easeOr(mode), getLocOf, setLocOf));
}
Animation& Animation::seekScl(double x, double y, double z, Seconds sec, Ease mode) {
    return add(
        tweenCommand<Triple>(targets_, true, {x, y, z}, secondsOr(sec), easeOr(mode), getSclOf, setSclOf));
}
Animation& Animation::seekColor(double r, double g, double b, double a, Seconds sec, Ease mode) {
    return add(tweenCommand<Rgba>(targets_, true, {r, g, b, a}, secondsOr(sec), easeOr(mode), getColorOf,
                                  setColorOf));
}

Animation& Animation::seekAttr(DisplayObject::Attribute attribute, double value, Seconds sec, Ease mode) {
    return add(tweenCommand<double>(
        targets_, true, value, secondsOr(sec), easeOr(mode),
        [attribute](const DisplayObject& o) { return o.getAttr(attribute); },
        [attribute](DisplayObject& o, double v) { o.setAttr(attribute, v); }));
}

Animation& Animation::moveAttr(DisplayObject::Attribute attribute, double delta, Seconds sec, Ease mode) {
    const auto get = [attribute](const DisplayObject& o) { return o.getAttr(attribute); };
    const auto set = [attribute](DisplayObject& o, double v) { o.setAttr(attribute, v); };
    if (!DisplayObject::isWholeAttribute(attribute))
        return add(tweenCommand<double>(targets_, false, delta, secondsOr(sec), easeOr(mode), get, set));
    // A move adds its gain frame by frame, which rounding would swallow: a seek to the end
    // value of the turn reaches it instead.
    auto t = makeTweens<double>(targets_, true, delta, secondsOr(sec), easeOr(mode), get, set);
    // Works out the end value at each turn: an attribute at 10 with a delta of 5 seeks 15, and the
    // next play starts from 15 and seeks 20. The value first given to the tweens is replaced here
    // for every live target.
    auto aim = [tweens = t.tweens, attribute, delta]() {
        for (const auto& [weak, tween] : tweens) {
            if (const auto target = weak.lock()) tween->setValue(target->getAttr(attribute) + delta);
        }
    };
    return add(std::make_shared<ActionCommand>(t.group, aim));
}

Animation& Animation::seekRot(double x, double y, double z, Seconds sec, Ease mode) {
    auto t = makeTweens<Triple>(targets_, true, {x, y, z}, secondsOr(sec), easeOr(mode), getRotOf, setRotOf);
    // Each run corrects the requested angles afresh against the target's rotation of the moment.
    auto correct = [tweens = t.tweens, x, y, z]() {
        for (const auto& [weak, tween] : tweens) {
            const auto target = weak.lock();
            if (!target) continue;
            const Point3 c = target->getRot();
            double cz = nearestTurn(z, c.z);
            // x and y take the shorter way, while z makes a further whole turn in the direction of
            // the sign of the request. At a current z of 0, asking for 90 seeks 450 and asking for
            // -90 seeks -450.
            cz += z < 0 ? -360 : 360;
            tween->setValue({nearestTurn(x, c.x), nearestTurn(y, c.y), cz});
        }
    };
    return add(std::make_shared<ActionCommand>(t.group, correct));
}

namespace {

// Sets the first colour on every target when the turn starts, then seeks the last.
std::shared_ptr<Command> fadeCommand(const std::vector<std::weak_ptr<DisplayObject>>& targets, Rgba from,
                                     Rgba to, double sec, engine::EaseType ease) {
    auto t = makeTweens<Rgba>(targets, true, to, sec, ease, getColorOf, setColorOf);
    // Passed as the command's onBegin, so every replay starts from the first colour again,
    // whatever colour the target has by then.
    auto first = [targets, from]() {
        for (const auto& weak : targets) {
            if (const auto target = weak.lock()) paint(*target, from);
        }
    };
    return std::make_shared<ActionCommand>(t.group, first);
}

}  // namespace

// Moves all four channels, so any tint the target had is lost and it ends plain white.
// fadeInAlpha() keeps a given colour and moves only the alpha.
Animation& Animation::fadeIn(Seconds sec, Ease mode) {
    return add(fadeCommand(targets_, {0, 0, 0, 0}, {1, 1, 1, 1}, secondsOr(sec), easeOr(mode)));
}
Animation& Animation::fadeOut(Seconds sec, Ease mode) {
    return add(fadeCommand(targets_, {1, 1, 1, 1}, {0, 0, 0, 0}, secondsOr(sec), easeOr(mode)));
}
Animation& Animation::fadeInAlpha(double r, double g, double b, double a, Seconds sec, Ease mode) {
    return add(fadeCommand(targets_, {r, g, b, a}, {r, g, b, 1}, secondsOr(sec), easeOr(mode)));
}
Animation& Animation::fadeOutAlpha(double r, double g, double b, double a, Seconds sec, Ease mode) {
    return add(fadeCommand(targets_, {r, g, b, a}, {r, g, b, 0}, secondsOr(sec), easeOr(mode)));
}

// The timer has no targets, so it takes its full time even in an animation made without any.
Animation& Animation::wait(double sec) {
    return add(std::make_shared<ActionCommand>(std::make_shared<engine::Timer>(sec), nullptr));
}

Animation& Animation::moveIndex(std::vector<int> indexes, Seconds sec, bool looping) {
    auto frames = std::make_shared<FrameIndexAction>(targets_, std::move(indexes), secondsOr(sec), looping);
    return add(std::make_shared<FrameIndexCommand>(std::move(frames), looping));
}

Animation& Animation::group(bool parallelGroup, std::vector<std::shared_ptr<Animation>> animations) {
    if (released_) return *this;
    // Nulls have to go before the command is made, because the group uses each child without a
    // check.
    std::erase(animations, nullptr);
    children_ = animations;
    // autoRelease_ is read now, so autoRelease() has to be called before the group is added for
    // the children to release themselves too.
    return add(std::make_shared<GroupCommand>(
        parallelGroup ? GroupCommand::Kind::Parallel : GroupCommand::Kind::Sequence, std::move(animations),
        autoRelease_));
}
Animation& Animation::parallel(std::vector<std::shared_ptr<Animation>> animations) {
    return group(true, std::move(animations));
}
Animation& Animation::sequence(std::vector<std::shared_ptr<Animation>> animations) {
    return group(false, std::move(animations));
}
Animation& Animation::loop(int maxCount, std::shared_ptr<Animation> animation) {
    if (released_ || !animation) return *this;
    children_.push_back(animation);
    // The child is never set to release itself here: it is played again and again, and a released
    // animation refuses to play.
    return add(std::make_shared<GroupCommand>(GroupCommand::Kind::Loop, std::vector{std::move(animation)},
                                              false, maxCount));
}

Animation& Animation::play(std::function<void(Animation&, AnimationContext&)> onComplete) {
    auto context = std::make_shared<AnimationContext>();
    context->onComplete = std::move(onComplete);
    return play(std::move(context));
}

Animation& Animation::play(std::shared_ptr<AnimationContext> context) {
    if (released_) return *this;
    // A call during a run starts no second one: it resumes a paused run and otherwise does
    // nothing, and the context passed in is not used.
    if (running_) {
        if (paused_) resume();
        return *this;
    }
    running_ = true;
    if (!context) context = std::make_shared<AnimationContext>();
    // The flags are reset so that a context from an earlier run can be used again.
    context->stopped = false;
    context->paused = false;
    context->currentCommand = 0;
    contexts_.push_back(context);
    // The coroutine holds the animation, so one that nobody else keeps lives until its run ends.
    // It therefore has to be owned by a shared pointer.
    auto self = sharedFromThis<Animation>();
    auto task = engine::startCoroutine([self, context]() { return self->run(context); });
    // run() gives up when it finds no task here, so this has to be set before its first step.
    context->task = task;
    return *this;
}

engine::Task Animation::run(std::shared_ptr<AnimationContext> context) {
    if (context->stopped) co_return;
    // A command may call release(), which empties commands_, while this loop is inside it. The
    // copy keeps the commands alive and the iteration valid, and a command added during the run
    // waits for the next play.
    const auto commands = commands_;
    for (const auto& command : commands) {
        // Counts from 1 while a command has its turn; 0 means that the run has not reached its
        // first.
        ++context->currentCommand;
        // setThrottle() on an idle animation only stores the number, so each action gets it here
        // when its turn comes.
        if (auto* action = command->action()) action->setThrottle(throttle_);
        // Holds a run that was paused between two commands, for instance by a callFunc() that
        // calls pause().
        while (context->paused) {
            co_await engine::nextFrame();
            if (context->stopped) co_return;
        }
        {
            // Not held across a suspension: the task would keep itself alive.
            const auto task = context->task.lock();
            if (!task) co_return;
            command->play(*this, *context, task);
        }
        while (command->busy(*this, *context)) {
            co_await engine::nextFrame();
            if (context->stopped) co_return;
        }
        // An instant command may have stopped the run without any suspension in between, so the
        // flag is read once more before the next command.
        if (context->stopped) co_return;
    }
    // Cleared before the callback, so onComplete can call play() again. A stopped run does not get
    // this far: it gives neither the callback nor the event.
    running_ = false;
    paused_ = false;
    std::erase(contexts_, context);
    if (context->onComplete) context->onComplete(*this, *context);
    dispatchEvent(std::make_shared<AnimationEvent>(context));
    // Comes last, after the listeners have been told, because release() clears them. It also stops
    // a run that onComplete has just started.
    if (autoRelease_) release();
}

Animation& Animation::pause() {
    if (!running_ || paused_) return *this;
    paused_ = true;
    // The flag on the context holds the run between commands, while pausing the commands halts the
    // one in progress; both are needed.
    for (const auto& context : contexts_) context->paused = true;
    for (const auto& command : commands_) command->pause();
    return *this;
}

Animation& Animation::resume() {
    if (!running_ || !paused_) return *this;
    paused_ = false;
    for (const auto& context : contexts_) context->paused = false;
    for (const auto& command : commands_) command->resume(throttle_);
    return *this;
}

Animation& Animation::stop() {
    if (!running_) return *this;
    running_ = false;
    paused_ = false;
    // Taken out of the member first, so that the loops below work on a list which nothing called
    // from them can change.
    const auto contexts = std::exchange(contexts_, {});
    // Marked before the commands are stopped, so that a task woken by an ending action sees the
    // flag and starts no further command.
    for (const auto& context : contexts) context->stopped = true;
    for (const auto& command : commands_) command->stop();
    for (const auto& context : contexts) {
        if (const auto task = context->task.lock()) task->stop();
    }
    return *this;
}

Animation& Animation::clear() {
    // Ignored during a run; stop() has to come first.
    if (!running_) commands_.clear();
    return *this;
}

void Animation::setThrottle(double throttle) {
    throttle_ = throttle;
    if (!running_) return;
    for (const auto& command : commands_) {
        // Groups have no action and are passed over here; they pick up the new throttle at their
        // next poll.
        if (auto* action = command->action()) action->setThrottle(throttle);
    }
}

Animation& Animation::autoRelease() {
    autoRelease_ = true;
    return *this;
}

void Animation::release() {
    if (released_) return;
    stop();
    // From here on play(), add() and the group methods do nothing, and a second release() returns
    // at once. That matters because a child is released both from children_ and by its group
    // command.
    released_ = true;
    for (const auto& child : std::exchange(children_, {})) child->release();
    for (const auto& command : commands_) command->release();
    commands_.clear();
    // Commands already taken into a run's copy may live a little longer, but they find no targets
    // through this animation.
    targets_.clear();
    contexts_.clear();
    clearEventListeners();
}

}  // namespace sv
