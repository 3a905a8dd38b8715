#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/core/Coroutine.h"
#include "sv/display/DisplayObject.h"
#include "sv/event/EventDispatcher.h"

namespace sv {

class Animation;

// One run of an animation: what play was given, and how the run stands.
struct AnimationContext {
    std::function<void(Animation&, AnimationContext&)> onComplete;
    // Whatever the caller wants its callback to find (the object concerned).
    std::any data;
    bool stopped = false;
    bool paused = false;
    // The command being run, from 1; 0 before the first.
    int currentCommand = 0;
    std::weak_ptr<engine::Coroutine> task;
};

// Dispatched on an animation at the end of every completed run.
class AnimationEvent : public Event {
  public:
    explicit AnimationEvent(std::shared_ptr<AnimationContext> runContext)
        : Event(Event::COMPLETE), context(std::move(runContext)) {}
    std::shared_ptr<AnimationContext> context;
};

// The program's timeline: a chainable list of commands over one target or several. Each play
// runs the list once, in order, as a task of its own that begins at the task's first step, on
// the running action tree (so setting the tree aside freezes it). Instant commands take no
// time; timed ones drive actions and wait for them; groups play other animations. What ends
// during a frame hands on to what follows in that frame, so a run lasts the time of its
// commands, however they nest.
//
// Animations are shared objects. The targets are held weakly: a target that is gone is left
// out. A running animation is kept alive by its run.
class Animation : public EventDispatcher {
  public:
    using Targets = std::vector<std::shared_ptr<DisplayObject>>;
    using Ease = std::optional<engine::EaseType>;
    using Seconds = std::optional<double>;

    Animation(Targets targets, Seconds sec, Ease easeType);
    ~Animation() override;

    static std::shared_ptr<Animation> create(std::shared_ptr<DisplayObject> target, Seconds sec = {},
                                             Ease easeType = {});
    static std::shared_ptr<Animation> create(Targets targets = {}, Seconds sec = {}, Ease easeType = {});

    // Instant commands.
    Animation& setLoc(double x, double y, double z = 0);
    Animation& setRot(double x, double y, double z);
    Animation& setScl(double x, double y, double z = 1);
    Animation& setLeft(double v);
    Animation& setTop(double v);
    Animation& setRight(double v);
    Animation& setBottom(double v);
    Animation& setPos(double x, double y);
    Animation& setColor(double r, double g, double b, double a);
    Animation& setVisible(bool visible);
    Animation& setAttr(DisplayObject::Attribute attribute, double value);
    Animation& setIndex(int index);
    Animation& callFunc(std::function<void(Animation&)> f);

    // Timed commands.
    Animation& moveLoc(double dx, double dy, double dz, Seconds sec = {}, Ease mode = {});
    Animation& moveRot(double dx, double dy, double dz, Seconds sec = {}, Ease mode = {});
    Animation& moveScl(double dx, double dy, double dz, Seconds sec = {}, Ease mode = {});
    Animation& moveColor(double dr, double dg, double db, double da, Seconds sec = {}, Ease mode = {});
    // A whole-numbered attribute (priority, deck index, visibility) goes from the value it has at
    // the command's turn to that value plus the delta, rounded on the way.
    Animation& moveAttr(DisplayObject::Attribute attribute, double delta, Seconds sec = {}, Ease mode = {});
    Animation& seekLoc(double x, double y, double z, Seconds sec = {}, Ease mode = {});
    Animation& seekRot(double x, double y, double z, Seconds sec = {}, Ease mode = {});
    Animation& seekScl(double x, double y, double z, Seconds sec = {}, Ease mode = {});
    Animation& seekColor(double r, double g, double b, double a, Seconds sec = {}, Ease mode = {});
    Animation& seekAttr(DisplayObject::Attribute attribute, double value, Seconds sec = {}, Ease mode = {});
    Animation& fadeIn(Seconds sec = {}, Ease mode = {});
    Animation& fadeOut(Seconds sec = {}, Ease mode = {});
    Animation& fadeInAlpha(double r = 1, double g = 1, double b = 1, double a = 0, Seconds sec = {},
                           Ease mode = {});
    Animation& fadeOutAlpha(double r = 1, double g = 1, double b = 1, double a = 1, Seconds sec = {},
                            Ease mode = {});
    Animation& wait(double sec);
    // Shows the deck entries in turn, each for `sec`. Looping, the command ends at once while
    // the frames go on changing (until the run is stopped); otherwise it ends with the last.
    Animation& moveIndex(std::vector<int> indexes, Seconds sec = {}, bool looping = true);

    // Groups.
    Animation& parallel(std::vector<std::shared_ptr<Animation>> animations);
    Animation& sequence(std::vector<std::shared_ptr<Animation>> animations);
    // maxCount plays, or until the run is stopped when maxCount is 0 or less.
    Animation& loop(int maxCount, std::shared_ptr<Animation> animation);

    // Starts a run, resumes a paused one, or does nothing while one runs.
    Animation& play(std::shared_ptr<AnimationContext> context = nullptr);
    Animation& play(std::function<void(Animation&, AnimationContext&)> onComplete);
    Animation& pause();
    Animation& resume();
    // Ends the run without its completion callback, event or automatic release.
    Animation& stop();
    // Drops every command while not running.
    Animation& clear();
    void setThrottle(double throttle);
    double getThrottle() const { return throttle_; }
    // Released after its next completed run.
    Animation& autoRelease();
    // Releases the group children, drops the commands, targets and contexts; the animation
    // does nothing afterwards.
    void release();
    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    bool isReleased() const { return released_; }

    class Command;

  private:
    engine::Task run(std::shared_ptr<AnimationContext> context);
    Animation& add(std::shared_ptr<Command> command);
    Animation& instant(std::function<void(DisplayObject&)> apply);
    std::vector<std::shared_ptr<DisplayObject>> liveTargets() const;
    double secondsOr(Seconds sec) const { return sec.value_or(second_); }
    engine::EaseType easeOr(Ease mode) const {
        return mode.value_or(easeType_.value_or(engine::kDefaultEase));
    }
    Animation& group(bool parallelGroup, std::vector<std::shared_ptr<Animation>> animations);

    std::vector<std::shared_ptr<Command>> commands_;
    std::vector<std::weak_ptr<DisplayObject>> targets_;
    std::vector<std::shared_ptr<AnimationContext>> contexts_;
    std::vector<std::shared_ptr<Animation>> children_;
    double second_;
    Ease easeType_;
    double throttle_ = 1;
    bool running_ = false;
    bool paused_ = false;
    bool autoRelease_ = false;
    bool released_ = false;
};

}  // namespace sv
