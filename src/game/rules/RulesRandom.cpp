#include "game/rules/RulesRandom.h"

namespace game {

int RulesRandom::uniformInt(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t range = static_cast<std::uint64_t>(hi - lo) + 1;
  // Rejecting the top words that would favour the low values keeps the draw uniform.
  const std::uint64_t words = std::uint64_t{1} << 32;
  const std::uint64_t limit = words - words % range;
  std::uint64_t word = engine_();
  while (word >= limit) word = engine_();
  return lo + static_cast<int>(word % range);
}

}  // namespace game
