#pragma once

#include <cstdint>
#include <random>

namespace game {

// The rules' random numbers. The mapping from the generator's 32-bit words to a range
// is our own, so a seed gives the same game with every standard library. A test may
// derive from it to script the draws.
class RulesRandom {
 public:
  explicit RulesRandom(std::uint32_t seed = 5489u) : engine_(seed) {}
  virtual ~RulesRandom() = default;

  void seed(std::uint32_t seed) { engine_.seed(seed); }

  // Uniform over lo..hi, both included; lo when hi < lo.
  virtual int uniformInt(int lo, int hi);

 private:
  std::mt19937 engine_;
};

}  // namespace game
