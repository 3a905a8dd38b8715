#pragma once

#include "engine/core/Action.h"

namespace engine {

// An action that runs for a fixed duration and is told its progress each frame:
// update(t) with t = elapsed / duration clamped to [0, 1]. The frame that reaches the
// duration gets exactly t = 1 and ends the action; a duration of 0 or less does that on
// the first frame.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration) {}

    void setDuration(double seconds) { duration_ = seconds; }
    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }

protected:
    virtual void update(double t) = 0;
    // Derived classes that override this call it first.
    void onStart() override { elapsed_ = 0.0; }
    bool advance(double seconds) final;

private:
    double duration_;
    double elapsed_ = 0.0;
};

}  // namespace engine
