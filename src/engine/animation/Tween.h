#pragma once

#include "engine/animation/Ease.h"
#include "engine/animation/IntervalAction.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

// A timed change of one value reached through a getter and a setter, for any value type
// with +, - and scaling by a number (a number, a location, a scale, a rotation, a colour).
//
// A seek goes from the value it finds when it starts to the target. A move adds its delta
// bit by bit, each frame the part that the curve has gained since the last, so moves of
// the same value add up and combine with whatever else changes it meanwhile.
template <class T>
class Tween final : public IntervalAction {
public:
    enum class Kind { Seek, Move };
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tween(Kind kind, Getter get, Setter set, T value, double seconds, EaseType curve = kDefaultEase)
        : IntervalAction(seconds), get_(std::move(get)), set_(std::move(set)), value_(value), from_(value),
          kind_(kind), curve_(curve) {}

    static std::shared_ptr<Tween> seek(Getter get, Setter set, T target, double seconds,
                                       EaseType curve = kDefaultEase) {
        return std::make_shared<Tween>(Kind::Seek, std::move(get), std::move(set), target, seconds, curve);
    }
    static std::shared_ptr<Tween> move(Getter get, Setter set, T delta, double seconds,
                                       EaseType curve = kDefaultEase) {
        return std::make_shared<Tween>(Kind::Move, std::move(get), std::move(set), delta, seconds, curve);
    }

    Kind kind() const { return kind_; }
    // The target of a seek, the delta of a move; a change takes effect at the next start.
    void setValue(const T& value) { value_ = value; }
    const T& value() const { return value_; }
    void setEase(EaseType curve) { curve_ = curve; }
    EaseType easeType() const { return curve_; }

protected:
    void onStart() override {
        IntervalAction::onStart();
        reached_ = 0.0;
        if (kind_ == Kind::Seek) from_ = get_();
    }

    void update(double t) override {
        const double e = ease(curve_, t);
        if (kind_ == Kind::Seek) {
            set_(e >= 1.0 ? value_ : from_ + (value_ - from_) * e);
        } else {
            set_(get_() + value_ * (e - reached_));
            reached_ = e;
        }
    }

private:
    Getter get_;
    Setter set_;
    T value_;
    T from_;
    double reached_ = 0.0;
    Kind kind_;
    EaseType curve_;
};

}  // namespace engine
