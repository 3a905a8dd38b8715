#pragma once

namespace game {

// The ad manager: its one visible effect is the ad network's page of more games.
class AdsManager {
 public:
  void init();
  void showMoreGamesAds();
};

AdsManager& adsManager();

}  // namespace game
