#pragma once

#include <string>
#include <vector>

namespace game {

// One reward offer (made by `getReward` of the reward helper).
struct RewardOffer {
  int id = 0;
  bool enable = true;
  std::string type;     // the analytics label
  std::string imgFile;  // the frame of its button in the dialog atlas
};

// The reward offers (`rewardHelper`): which are still open, from flags in `state`.
class RewardHelperPort {
 public:
  virtual ~RewardHelperPort() = default;
  virtual void init() {}
  virtual std::vector<RewardOffer> getAvailableRewards() { return {}; }
  // Runs the offer's action and records it when it succeeded; whether it succeeded.
  virtual bool takeReward(const RewardOffer& /*offer*/) { return false; }
};

}  // namespace game
