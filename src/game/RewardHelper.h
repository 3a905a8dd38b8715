#pragma once

#include <optional>
#include <vector>

#include "game/rules/RewardOffer.h"

namespace game {

inline constexpr int REWARD_ID_LIKE_AMBERLEAF = 1;
inline constexpr int REWARD_ID_RATE_APP = 2;
inline constexpr int REWARD_ID_FOLLOW_TWITTER = 3;
inline constexpr int REWARD_ID_CONNECT_FB = 4;
inline constexpr int REWARD_ID_LIKE_APP = 6;

// The reward offers: which are still open, from permanent flags in `state`, and what taking one
// does. Reaches `state`, the delegate, the social network and analytics through the globals.
class RewardHelper final : public RewardHelperPort {
 public:
  void init() override {}
  // In the order rate, like game, like maker, follow, connect; each while its flag is unset
  // (the connect offer on iOS only, while not logged in).
  std::vector<RewardOffer> getAvailableRewards() override;
  // The offer of that id; none for an unknown id.
  std::optional<RewardOffer> getReward(int id) const;
  // Runs the offer's action. A page that opened sets the offer's flag and saves `state`; the
  // connect offer counts as succeeded at once and sets nothing. Logs the tap. Whether it
  // succeeded.
  bool takeReward(const RewardOffer& offer) override;
};

// The program's helper (`rewardHelper`).
RewardHelper& rewardHelper();

}  // namespace game
