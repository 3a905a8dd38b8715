#pragma once

#include <memory>
#include <random>

#include "sv/lang/Class.h"

namespace sv {

class RPGSprite;

// A character's automatic movement: told of every step of its character.
class RPGMove : public Object {
  public:
    struct Params {
        std::weak_ptr<RPGSprite> target;
    };
    // The target is required.
    explicit RPGMove(const Params& params);

    std::shared_ptr<RPGSprite> getTarget() const { return target_.lock(); }
    virtual void onStep() {}

  private:
    std::weak_ptr<RPGSprite> target_;
};

// Walks a cell in a random direction now and then: each step draws a whole number from 1 to
// 200, and the draws 1 to 4 start a walk left, up, right or down (about one step in fifty).
class RPGRandomMove : public RPGMove {
  public:
    using RPGMove::RPGMove;
    // Seeded from the clock at first use; tests seed it themselves.
    static std::mt19937& random();
    void onStep() override;
};

}  // namespace sv
