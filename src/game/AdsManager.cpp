/*
 * Sends requests for the ad network's page of games through the chartboost port.
 */
#include "game/AdsManager.h"

#include "game/GameGlobals.h"

namespace game {

AdsManager& adsManager() {
  static AdsManager manager;
  return manager;
}

void AdsManager::init() {}

void AdsManager::showMoreGamesAds() { portOr(globals().chartboost).showMoreApps(); }

}  // namespace game
