#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

// Key frames of whole numbers: each key holds its value from its time until the next key,
// with no blending between them (a sprite's frame index).
class StepCurve {
  public:
    struct Key {
        double time;
        int value;
    };
    // Keys are kept in time order; a key at the time of another replaces it.
    void addKey(double time, int value);
    const std::vector<Key>& keys() const { return keys_; }
    // The value of the last key at or before t; the first key's before it; 0 without keys.
    int valueAt(double t) const;

  private:
    std::vector<Key> keys_;
};

// Drives a link (a setter of a whole number) from a step curve. Its span is the length of one
// run: played once it ends there, showing the value at that time; looped it starts over
// there, until it is stopped. The value at time 0 is set as soon as it starts.
class CurveAnimation : public Action {
  public:
    enum class Mode { Once, Loop };
    using Link = std::function<void(int)>;

    CurveAnimation(std::shared_ptr<const StepCurve> curve, Link link, double span, Mode mode = Mode::Loop)
        : curve_(std::move(curve)), link_(std::move(link)), span_(span), mode_(mode) {}

    Mode mode() const { return mode_; }
    double span() const { return span_; }
    // Time into the current run.
    double time() const { return time_; }

  protected:
    void onStart() override;
    bool advance(double seconds) override;

  private:
    void apply(double t);

    std::shared_ptr<const StepCurve> curve_;
    Link link_;
    double span_;
    Mode mode_;
    double time_ = 0;
};

}  // namespace engine
